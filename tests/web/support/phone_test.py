"""PhoneTest, the base of the page's tests on phones, tablets and scaled
desktops, in headless Chromium.

The screens are emulated through DevTools (Screen: size, device-pixel ratio,
touch); fingers go through the browser's own input pipeline
(Input.dispatchTouchEvent) and what the game shows is read back from its
canvas and from screenshots at the device's resolution. One server and one
browser serve a test module's tests: its setUpModule starts them with
start(), its tearDownModule stops them with stop().
"""

import base64
import io
import math
import time
import unittest

from PIL import Image

from drivers.devtools import Chromium

from .frame import Frame
from .page_server import serve_the_page_to, stop_both
from .phone_checks import box, buttons

# The page's background, around the game and the icons' picture.
BACKGROUND = (0x30, 0x30, 0x30)

# The server and the browser of the test module, between start() and stop().
server = browser = None


def start():
    global server, browser
    server, browser = serve_the_page_to(Chromium)
    return server, browser


def stop():
    stop_both(server, browser)


class Screen:
    """An emulated screen: CSS size, device-pixel ratio, touch or not."""

    def __init__(self, name, width, height, ratio, touch):
        self.name, self.width, self.height, self.ratio, self.touch = (
            name, width, height, ratio, touch)

    def __enter__(self):
        browser.send("Emulation.setDeviceMetricsOverride", width=self.width,
                     height=self.height, deviceScaleFactor=self.ratio, mobile=self.touch)
        browser.send("Emulation.setTouchEmulationEnabled", enabled=self.touch,
                     maxTouchPoints=5)
        return self

    def __exit__(self, *exception):
        browser.send("Emulation.setTouchEmulationEnabled", enabled=False)
        browser.send("Emulation.clearDeviceMetricsOverride")

    @property
    def screen_pixels(self):
        """Screen pixels across a game pixel: the whole number not above the
        ratio on a touch screen; one with a fine pointer, where the game
        draws itself at the ratio's size."""
        return max(1, math.floor(self.ratio)) if self.touch else 1


PHONE = Screen("phone, portrait", 390, 844, 3, True)
PHONE_LYING = Screen("phone, landscape", 844, 390, 3, True)
FOLDED = Screen("folded phone", 280, 653, 3, True)
FOLDED_LYING = Screen("folded phone, lying", 653, 280, 3, True)
TABLET = Screen("tablet", 820, 1180, 2, True)
DESKTOP = Screen("desktop", 1000, 800, 1, False)


class PhoneTest(unittest.TestCase):
    def open_page(self, url=None, query=""):
        browser.forget_saved_game()
        browser.navigate((url or server.url) + query)
        self.assertTrue(
            browser.first_frame_shown(),
            "no first frame: %s" % browser.evaluate("document.body.innerText"),
        )

    def open_help(self):
        """F1, and the help and its legend of the fingers shown."""
        browser.key("F1")
        self.assertTrue(browser.wait_until(
            "document.querySelector('canvas.message:not([hidden])') !== null"
            " && document.getElementById('legend').getClientRects().length > 0"))

    def box(self, selector="canvas.form"):
        return box(browser, selector)

    def buttons(self):
        return buttons(browser)

    def canvas_image(self, selector="canvas.form"):
        width, height, rgba = browser.canvas_rgba(selector)
        return Image.frombytes("RGBA", (width, height), rgba).convert("RGB")

    def screenshot(self):
        data = browser.send("Page.captureScreenshot", format="png")["data"]
        return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")

    def settled_screenshot(self, limit=10.0):
        """The game's box, its canvas and a screenshot, taken once the page has
        settled: the box and the canvas the same before and after a rendered
        frame and the screenshot (a busy browser may still be placing the game
        after its first frame)."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            before = (self.box(), self.canvas_image().tobytes())
            browser.evaluate("new Promise(r => requestAnimationFrame(() =>"
                             " requestAnimationFrame(() => r(true))))", await_promise=True)
            shot = self.screenshot()
            canvas = self.canvas_image()
            if before == (self.box(), canvas.tobytes()):
                return before[0], canvas, shot
        self.fail("the page never settled")

    def cells(self, scale):
        """The well's filled cells, read from the canvas at a size factor."""
        return Frame(*browser.canvas_pixels("canvas.form")).filled_cells(scale)

    def shows(self, check, limit=3.0):
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            if check():
                return True
            time.sleep(0.03)
        return False

    def touch(self, kind, *points, when=None):
        """Fingers put, moved or lifted; when, the time.time() at which they
        did, where it is not now."""
        timing = {} if when is None else {"timestamp": when}
        browser.send("Input.dispatchTouchEvent", type=kind,
                     touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)],
                     **timing)

    def tap(self, x, y, hold=0.0):
        self.touch("touchStart", (x, y))
        time.sleep(hold)
        self.touch("touchEnd")

    def swipe(self, x, y, dx, dy, steps=8, hold=0.0):
        """A finger's swipe, a move each 10 ms, held still for hold seconds
        before it lifts. Its moves reach the page over 0.3 s, longer than a
        flick lasts, as on a busy phone: each says when the finger made it,
        which is what makes a flick a flick."""
        start = time.time()
        self.touch("touchStart", (x, y), when=start)
        for step in range(1, steps + 1):
            time.sleep(0.3 / steps)
            self.touch("touchMove", (x + dx * step / steps, y + dy * step / steps),
                       when=start + 0.01 * step)
        time.sleep(hold)
        self.touch("touchEnd", when=start + 0.01 * steps + hold)

    def tap_button(self, label, hold=0.0):
        left, top, right, bottom = next(b[2] for b in self.buttons() if b[1] == label)
        self.tap((left + right) / 2, (top + bottom) / 2, hold)
