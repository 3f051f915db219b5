"""Headless Chromium driven through its DevTools protocol.

A fresh browser with a private profile and one page (the interface of
browser.py); send() runs any other DevTools command. Everything started here
is stopped by close(), also on errors.
"""

import json
import os
import shutil
import signal
import subprocess
import tempfile
import time
import urllib.request

import websocket

from .browser import Browser, BrowserError


class DevToolsError(BrowserError):
    pass


# DevTools key descriptions: the DOM key and code, and the Windows
# virtual-key code the browser reports as keyCode.
KEYS = {
    "ArrowLeft": ("ArrowLeft", 37),
    "ArrowUp": ("ArrowUp", 38),
    "ArrowRight": ("ArrowRight", 39),
    "ArrowDown": ("ArrowDown", 40),
    "Escape": ("Escape", 27),
    "Enter": ("Enter", 13),
    "Space": (" ", 32),
    "Tab": ("Tab", 9),
    "F1": ("F1", 112),
    "F2": ("F2", 113),
    "F3": ("F3", 114),
    "F4": ("F4", 115),
    "F7": ("F7", 118),
    "F8": ("F8", 119),
}


class Chromium(Browser):
    """One headless Chromium with one page."""

    name = "chromium"

    def __init__(self, width=1024, height=768, touch=False):
        self._profile = tempfile.mkdtemp(prefix="falvik-chromium-")
        command = [
            os.environ.get("FALVIK_CHROMIUM", "chromium"),
            "--headless=new",
            "--remote-debugging-port=0",
            "--user-data-dir=" + self._profile,
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-extensions",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            # A page in a background tab gets its timers throttled; ours is
            # the only one and stays in front.
            "--disable-background-timer-throttling",
            "--disable-renderer-backgrounding",
            "--window-size=%d,%d" % (width, height),
            "about:blank",
        ]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")  # Chromium refuses root otherwise
        self._process = subprocess.Popen(
            command,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            start_new_session=True,
        )
        self.session_leader = self._process.pid
        self._socket = None
        self._next_id = 0
        self.events = []
        try:
            self._connect()
            if touch:
                self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
                self.send("Emulation.setEmitTouchEventsForMouse", enabled=True)
        except BaseException:
            self.close()
            raise

    def _connect(self):
        port_file = os.path.join(self._profile, "DevToolsActivePort")
        deadline = time.monotonic() + 20
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self._process.poll() is not None:
                raise DevToolsError("chromium exited with status %d" % self._process.returncode)
            if time.monotonic() > deadline:
                raise DevToolsError("chromium did not open its DevTools port")
            time.sleep(0.05)
        with open(port_file) as file:
            port = int(file.readline())
        self.port = port
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=10) as reply:
            targets = json.load(reply)
        page = next(t for t in targets if t["type"] == "page")
        self._socket = websocket.create_connection(
            page["webSocketDebuggerUrl"], timeout=30, suppress_origin=True
        )
        self.send("Page.enable")
        self.send("Runtime.enable")

    def send(self, method, session=None, **params):
        """Runs a DevTools command and returns its result; in another tab's
        session (see Tab) where one is named."""
        self._next_id += 1
        ident = self._next_id
        message = {"id": ident, "method": method, "params": params}
        if session is not None:
            message["sessionId"] = session
        self._socket.send(json.dumps(message))
        while True:
            message = json.loads(self._socket.recv())
            if message.get("id") == ident:
                if "error" in message:
                    raise DevToolsError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def set_ratio(self, ratio):
        if ratio is None:
            self.send("Emulation.clearDeviceMetricsOverride")
        else:  # the window's own size (0), not a phone's
            self.send("Emulation.setDeviceMetricsOverride", width=0, height=0,
                      deviceScaleFactor=ratio, mobile=False)

    def navigate(self, url):
        self.events.clear()
        self.send("Page.navigate", url=url)
        self.wait_for_event("Page.loadEventFired")

    def wait_for_event(self, method, limit=20):
        deadline = time.monotonic() + limit
        while not any(e["method"] == method for e in self.events):
            if time.monotonic() > deadline:
                raise DevToolsError("no %s within %d s" % (method, limit))
            self._socket.settimeout(max(0.01, deadline - time.monotonic()))
            try:
                message = json.loads(self._socket.recv())
            except websocket.WebSocketTimeoutException:
                continue
            finally:
                self._socket.settimeout(30)
            if "method" in message:
                self.events.append(message)

    def evaluate(self, expression, await_promise=False):
        """The value of a script expression in the page."""
        result = self.send(
            "Runtime.evaluate",
            expression=expression,
            returnByValue=True,
            awaitPromise=await_promise,
        )
        if "exceptionDetails" in result:
            raise DevToolsError("script failed: %s" % result["exceptionDetails"])
        return result["result"].get("value")

    def key_down(self, name, repeat=False):
        key, code = KEYS[name]
        # A key that types a character is sent with it, as a keyboard types
        # it: Enter clicks a focused button only by its character.
        text = {" ": " ", "Enter": "\r"}.get(key)
        self.send(
            "Input.dispatchKeyEvent",
            type="keyDown" if text else "rawKeyDown",
            key=key,
            code=name,
            windowsVirtualKeyCode=code,
            autoRepeat=repeat,
            **({"text": text} if text else {}),
        )

    def key_up(self, name):
        key, code = KEYS[name]
        self.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=name,
                  windowsVirtualKeyCode=code)

    def mouse(self, kind, x, y, buttons=0):
        """kind: mouseMoved, mousePressed or mouseReleased, at page (x, y)."""
        params = {"type": kind, "x": x, "y": y, "buttons": buttons}
        if kind != "mouseMoved":
            params.update(button="left", clickCount=1)
        self.send("Input.dispatchMouseEvent", **params)

    def touch(self, kind, x, y):
        """kind: touchStart, touchEnd."""
        points = [] if kind == "touchEnd" else [{"x": x, "y": y}]
        self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def navigate_without_webassembly(self, url):
        script = self.send("Page.addScriptToEvaluateOnNewDocument",
                           source="delete window.WebAssembly;")["identifier"]
        try:
            self.navigate(url)
        finally:
            self.send("Page.removeScriptToEvaluateOnNewDocument", identifier=script)

    def close(self):
        if self._socket is not None:
            try:
                self.send("Browser.close")
            except Exception:
                pass
            self._socket.close()
            self._socket = None
        if self._process.poll() is None:
            try:
                self._process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(self._process.pid, signal.SIGKILL)
                self._process.wait()
        else:
            # The browser is gone; its helpers may linger in its session.
            try:
                os.killpg(self._process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        shutil.rmtree(self._profile, ignore_errors=True)


class Tab(Browser):
    """Another tab of the same Chromium, opened at url in front of the others
    and driven through the browser's own connection."""

    def __init__(self, chromium, url):
        self._chromium = chromium
        self.target = chromium.send("Target.createTarget", url=url)["targetId"]
        self._session = chromium.send("Target.attachToTarget", targetId=self.target,
                                      flatten=True)["sessionId"]

    def send(self, method, **params):
        return self._chromium.send(method, session=self._session, **params)

    evaluate = Chromium.evaluate
    key_down = Chromium.key_down
    key_up = Chromium.key_up

    def navigate(self, url):
        """Loads url in the tab, and waits until the page before it is gone."""
        self.evaluate("window.pageBefore = true")
        self.send("Page.navigate", url=url)
        if not self.wait_until("!window.pageBefore && document.readyState == 'complete'"):
            raise DevToolsError("the tab did not load " + url)

    def in_front(self):
        self._chromium.send("Target.activateTarget", targetId=self.target)

    def close(self):
        self._chromium.send("Target.closeTarget", targetId=self.target)
