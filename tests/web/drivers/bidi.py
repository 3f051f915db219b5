"""Headless Firefox driven through WebDriver BiDi.

Firefox speaks BiDi on the websocket its --remote-debugging-port opens, and
refuses a handshake that carries an Origin header. A fresh browser with a
private profile and one page (the interface of browser.py); send() runs any
other BiDi command. Everything started here is stopped by close(), also on
errors.
"""

import collections
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time

import websocket

from .browser import Browser, BrowserError, WebDriverInput


class BiDiError(BrowserError):
    pass


# A browser for tests: no first-run pages, updates, studies or reports, which
# would only reach for the network.
PREFERENCES = {
    "app.update.disabledForTesting": True,
    "app.normandy.enabled": False,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "datareporting.policy.dataSubmissionEnabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
}
# A touch screen as the only pointer: (pointer: coarse), touch events. The
# page's pointer is a device's, set when the browser starts.
TOUCH_SCREEN = {
    "ui.primaryPointerCapabilities": 1,  # coarse, no hover
    "ui.allPointerCapabilities": 1,
    "dom.w3c_touch_events.enabled": 1,
}


def plain_value(remote):
    """A BiDi remote value as a Python value."""
    kind = remote["type"]
    if kind in ("undefined", "null"):
        return None
    if kind in ("string", "boolean"):
        return remote["value"]
    if kind == "number":
        value = remote["value"]
        if isinstance(value, str):  # NaN, -0, Infinity
            return float(value.replace("Infinity", "inf"))
        return value
    if kind in ("array", "set"):
        return [plain_value(item) for item in remote.get("value", [])]
    if kind in ("object", "map"):
        return {key if isinstance(key, str) else plain_value(key): plain_value(value)
                for key, value in remote.get("value", [])}
    raise BiDiError("a value of type %s cannot be returned" % kind)


class Firefox(WebDriverInput, Browser):
    """One headless Firefox with one page."""

    name = "firefox"

    def __init__(self, width=1024, height=768, touch=False):
        self._size = (width, height)
        self._profile = tempfile.mkdtemp(prefix="falvik-firefox-")
        with open(os.path.join(self._profile, "user.js"), "w") as file:
            for key, value in dict(PREFERENCES, **(TOUCH_SCREEN if touch else {})).items():
                file.write("user_pref(%s, %s);\n" % (json.dumps(key), json.dumps(value)))
        self._process = subprocess.Popen(
            [
                os.environ.get("FALVIK_FIREFOX", "firefox-esr"),
                "--headless",
                "--no-remote",
                "--profile", self._profile,
                "--remote-debugging-port=0",
                "about:blank",
            ],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE,
            text=True,
            start_new_session=True,
        )
        self.session_leader = self._process.pid
        # What Firefox last wrote on its stderr (its service workers' and
        # pages' errors among it), told with any command that fails.
        self._said = collections.deque(maxlen=30)
        self._socket = None
        self._next_id = 0
        try:
            self._connect()
        except BaseException:
            self.close()
            raise

    def _connect(self):
        address = []
        found = threading.Event()

        def read_stderr():  # drained to the end, so Firefox never blocks on it
            for line in self._process.stderr:
                self._said.append(line.rstrip())
                match = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
                if match and not address:
                    address.append(match.group(1))
                    found.set()
            found.set()

        threading.Thread(target=read_stderr, daemon=True).start()
        if not found.wait(30) or not address:
            raise BiDiError("firefox did not open its WebDriver BiDi port")
        self._socket = websocket.create_connection(
            address[0] + "/session", timeout=30, suppress_origin=True
        )
        self.send("session.new", capabilities={})
        self.context = self.send("browsingContext.getTree")["contexts"][0]["context"]
        self.send("browsingContext.setViewport", context=self.context,
                  viewport={"width": self._size[0], "height": self._size[1]})

    def send(self, method, **params):
        """Runs a BiDi command and returns its result."""
        self._next_id += 1
        ident = self._next_id
        self._socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            try:
                message = json.loads(self._socket.recv())
            except websocket.WebSocketTimeoutException:
                raise BiDiError("%s: no answer within %d s%s" % (
                    method, self._socket.gettimeout(), self._firefox_said())) from None
            if message.get("id") == ident:
                if message.get("type") == "error":
                    raise BiDiError("%s: %s: %s%s" % (method, message["error"],
                                                      message.get("message"),
                                                      self._firefox_said()))
                return message.get("result", {})

    def _firefox_said(self):
        lines = [line for line in list(self._said)
                 if "WebDriver BiDi listening" not in line and "headless mode" not in line]
        return "".join("\n  firefox: " + line for line in lines)

    def set_ratio(self, ratio):
        self.send("browsingContext.setViewport", context=self.context,
                  viewport={"width": self._size[0], "height": self._size[1]},
                  devicePixelRatio=ratio)

    def navigate(self, url):
        # Keys and buttons still held from the last page are let go first.
        self.send("input.releaseActions", context=self.context)
        self.send("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def evaluate(self, expression, await_promise=False):
        """The value of a script expression in the page."""
        result = self.send("script.evaluate", expression=expression,
                           target={"context": self.context}, awaitPromise=await_promise,
                           resultOwnership="none")
        if result["type"] == "exception":
            raise BiDiError("script failed: %s" % result["exceptionDetails"]["text"])
        return plain_value(result["result"])

    def _perform(self, *actions):
        self.send("input.performActions", context=self.context, actions=list(actions))

    def navigate_without_webassembly(self, url):
        script = self.send("script.addPreloadScript",
                           functionDeclaration="() => { delete window.WebAssembly; }",
                           contexts=[self.context])["script"]
        try:
            self.navigate(url)
        finally:
            self.send("script.removePreloadScript", script=script)

    def close(self):
        if self._socket is not None:
            try:
                self.send("browser.close")
            except Exception:
                pass
            self._socket.close()
            self._socket = None
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            pass
        try:  # its content processes live in its session
            os.killpg(self._process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self._process.wait()
        shutil.rmtree(self._profile, ignore_errors=True)
