"""WebKitGTK's MiniBrowser driven through WebDriver, in a private X server.

WebKitWebDriver starts MiniBrowser in automation mode; MiniBrowser needs a
display, so each browser gets its own Xvfb. Selenium speaks WebDriver to the
driver. One page (the interface of browser.py). Xvfb, the driver and the
browser it starts are stopped by close(), also on errors.
"""

import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import warnings

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.remote.command import Command

from .browser import Browser, BrowserError, Unsupported, WebDriverInput

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


class WebKitError(BrowserError):
    pass


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def stop_group(process, grace=5):
    """Stops a process started in its own session, and whatever it started."""
    if process is None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=grace)
    except ProcessLookupError:
        pass
    except subprocess.TimeoutExpired:
        pass
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


class WebKit(WebDriverInput, Browser):
    """One MiniBrowser with one page, on its own X server."""

    name = "webkit"

    def __init__(self, width=1024, height=768, touch=False):
        if touch:
            raise Unsupported("webkit: WebKitGTK's WebDriver has no touch screen to emulate;"
                              " (pointer: coarse) follows the device")
        self._xvfb = self._driver_process = self._session = None
        self._size = (width, height)
        self._scale = 1  # GTK's, which WebKitGTK takes as its ratio of pixels
        self._home = tempfile.mkdtemp(prefix="falvik-webkit-")
        try:
            self._start(width, height)
        except BaseException:
            self.close()
            raise

    def _start(self, width, height):
        read_end, write_end = os.pipe()
        self._xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True,
        )
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise WebKitError("Xvfb did not start")
        # Its own home: MiniBrowser keeps its data there, fresh every time.
        environment = dict(os.environ, DISPLAY=":" + display, GDK_SCALE=str(self._scale),
                           HOME=self._home,
                           XDG_CONFIG_HOME=self._home, XDG_CACHE_HOME=self._home,
                           XDG_DATA_HOME=self._home)
        environment.pop("WAYLAND_DISPLAY", None)
        port = free_port()
        self._driver_process = subprocess.Popen(
            [os.environ.get("FALVIK_WEBKITWEBDRIVER", "WebKitWebDriver"), "--port=%d" % port],
            env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True,
        )
        self.session_leader = self._driver_process.pid
        address = "http://127.0.0.1:%d" % port
        deadline = time.monotonic() + 20
        while True:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                if self._driver_process.poll() is not None or time.monotonic() > deadline:
                    raise WebKitError("WebKitWebDriver did not start")
                time.sleep(0.05)
        options = webdriver.WebKitGTKOptions()
        options.binary_location = os.environ.get("FALVIK_MINIBROWSER", MINIBROWSER)
        options.add_argument("--automation")
        with warnings.catch_warnings():
            # Selenium's own default capabilities for WebKitGTK carry a
            # name that it then warns about.
            warnings.simplefilter("ignore", DeprecationWarning)
            self._session = webdriver.Remote(command_executor=address, options=options)
        self._session.set_window_rect(0, 0, width, height)

    def set_ratio(self, ratio):
        # GTK's scale is read as the browser starts: it starts again.
        if ratio is not None and ratio != int(ratio):
            raise Unsupported("webkit: WebKitGTK's ratio of pixels is GTK's scale, a whole"
                              " number (GDK_SCALE)")
        scale = int(ratio or 1)
        if scale != self._scale:
            self.close()
            self._scale = scale
            self._home = tempfile.mkdtemp(prefix="falvik-webkit-")
            self._start(*self._size)

    def navigate_without_webassembly(self, url):
        raise Unsupported("webkit: WebDriver runs no script before the page's own, and"
                          " WebKitGTK has no setting that turns WebAssembly off")

    def navigate(self, url):
        # Keys and buttons still held from the last page are let go first.
        self._session.execute(Command.W3C_CLEAR_ACTIONS)
        self._session.get(url)

    def evaluate(self, expression, await_promise=False):
        """The value of a script expression in the page (a returned promise is
        awaited by WebDriver itself)."""
        try:
            return self._session.execute_script("return (0, eval)(arguments[0]);", expression)
        except WebDriverException as error:
            raise WebKitError("script failed: %s" % error.msg) from None

    def _perform(self, *actions):
        self._session.execute(Command.W3C_ACTIONS, {"actions": list(actions)})

    def key_down(self, name, repeat=False):
        if repeat:
            raise Unsupported("webkit: WebKitWebDriver sends nothing for a key pressed again"
                              " while it is down, so a held key's repeats cannot be sent")
        super().key_down(name)

    def close(self):
        if self._session is not None:
            try:
                self._session.quit()
            except Exception:
                pass
            self._session = None
        stop_group(self._driver_process)
        stop_group(self._xvfb)
        shutil.rmtree(self._home, ignore_errors=True)
