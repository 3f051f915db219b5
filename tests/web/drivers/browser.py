"""What the page's tests and benchmark ask of a browser, whatever its engine.

A driver opens one fresh browser with one page and offers: navigate, evaluate
script, press and release keys and move the mouse through the browser's own
input pipeline, and read a canvas back. A driver started with touch=True
shows its pages a touch screen. A step that an engine's automation cannot
perform raises Unsupported with the reason; the tests skip that step
for that engine and say why. close() stops everything the driver started.
"""

import base64
import json
import os
import time

from support.frame import Frame


class BrowserError(RuntimeError):
    pass


class Unsupported(Exception):
    """A step this engine's automation cannot perform; the reason says why."""


# The page's keys (KeyboardEvent.code) as WebDriver's key actions name them.
WEBDRIVER_KEYS = {
    "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
    "Escape": "\ue00c", "Enter": "\ue007", "Space": " ",
    "F1": "\ue031", "F2": "\ue032", "F3": "\ue033", "F4": "\ue034", "F7": "\ue037", "F8": "\ue038",
}


def key_action(kinds, name):
    """WebDriver key actions on one key: kinds are keyDown or keyUp, in turn."""
    return {"type": "key", "id": "keyboard",
            "actions": [{"type": kind, "value": WEBDRIVER_KEYS[name]} for kind in kinds]}


def pointer_action(kind, x, y):
    """A WebDriver pointer action at page (x, y), as the DevTools kinds name
    it: mouseMoved, mousePressed, mouseReleased for the mouse, touchStart,
    touchEnd for a finger. Held buttons and fingers are the driver's own
    state between actions."""
    steps = [{"type": "pointerMove", "x": round(x), "y": round(y), "duration": 0}]
    if kind in ("mousePressed", "touchStart"):
        steps.append({"type": "pointerDown", "button": 0})
    elif kind in ("mouseReleased", "touchEnd"):
        steps.append({"type": "pointerUp", "button": 0})
    pointer = "touch" if kind.startswith("touch") else "mouse"
    return {"type": "pointer", "id": pointer, "parameters": {"pointerType": pointer},
            "actions": steps}


class Browser:
    """The steps every driver shares. A driver supplies navigate(url),
    evaluate(expression, await_promise), key_down(name, repeat), key_up(name),
    mouse(kind, x, y, buttons), navigate_without_webassembly(url) and close(),
    touch(kind, x, y) where it can start with touch=True, and set_ratio(ratio)
    where it can give the page another devicePixelRatio."""

    name = "browser"

    def set_ratio(self, ratio):
        """Gives the pages from the next navigation on devicePixelRatio ratio
        (None: the screen's own again), as a desktop scaled by that much."""
        raise Unsupported("%s: its automation sets no ratio of pixels" % self.name)

    def wait_until(self, expression, limit=10.0):
        """Polls a script expression until it is true; False if it never was."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return True
            time.sleep(0.02)
        return False

    def first_frame_shown(self, limit=10.0):
        """Waits until the game's first frame is on the screen: drawn, and the
        browser's frames after it painted. A pointer pressed before that has
        its capture taken away by Chromium at its next move, which ends the
        drag the press began. False if no first frame came."""
        return self.wait_until("window.Module && Module.falvikFirstFrame !== undefined",
                               limit) and self.frames_painted()

    def frames_painted(self):
        """Waits for the browser's next two animation frames, and returns
        True. What the game heard before it has been played by then, and
        drawn: the game plays an event as soon as its handler has returned,
        and draws its window at the next animation frame."""
        return self.evaluate("new Promise(painted => requestAnimationFrame(() =>"
                             " requestAnimationFrame(() => painted(true))))",
                             await_promise=True)

    def shows(self, check, limit=3.0):
        """Polls the game's frame until check(Frame) holds; False if it never did."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            if check(Frame(*self.canvas_pixels("canvas.form"))):
                return True
            time.sleep(0.03)
        return False

    def forget_saved_game(self):
        """Run on the page about to be left: the page keeps a game in progress
        in its storage for its next load (platform/backends/web/page_store.h), and a
        test's page starts without one. The storage is emptied, and the page
        leaving writes nothing more into it."""
        self.evaluate("(() => { try { localStorage.clear();"
                      " Storage.prototype.setItem = function () {}; } catch (e) {} })()")

    def key(self, name):
        self.key_down(name)
        self.key_up(name)

    def press(self, name, times):
        """Presses and releases a key several times, as fast as it goes."""
        for _ in range(times):
            self.key(name)

    def canvas_rgba(self, selector):
        """A canvas's pixels as they are: (width, height, RGBA bytes by rows)."""
        script = """(() => {
            const canvas = document.querySelector(%s);
            const data = canvas.getContext('2d')
                .getImageData(0, 0, canvas.width, canvas.height).data;
            let text = '';
            for (let i = 0; i < data.length; i += 0x8000)
                text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
            return [canvas.width, canvas.height, btoa(text)];
        })()""" % json.dumps(selector)
        width, height, encoded = self.evaluate(script)
        return width, height, base64.b64decode(encoded)

    def canvas_pixels(self, selector):
        """A canvas's pixels: (width, height, a list of 0xRRGGBB by rows)."""
        width, height, raw = self.canvas_rgba(selector)
        pixels = [
            (raw[i] << 16) | (raw[i + 1] << 8) | raw[i + 2] for i in range(0, len(raw), 4)
        ]
        return width, height, pixels

    def cpu_seconds(self):
        """The CPU time of all the browser's processes so far: each driver
        starts the browser in a session of its own, whose leader is
        self.session_leader."""
        clock = os.sysconf("SC_CLK_TCK")
        total = 0
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/stat" % pid) as file:
                    fields = file.read().rsplit(")", 1)[1].split()
            except OSError:
                continue  # gone meanwhile
            if int(fields[3]) == self.session_leader:  # the session id
                total += int(fields[11]) + int(fields[12])  # user and system time
        return total / clock

    def page_text_without_script(self, url):
        """The text a page shows where script is off: the page is opened in a
        frame whose sandbox allows no script but keeps its origin, so that
        its text can be read from outside."""
        self.navigate(url)
        self.evaluate("""new Promise(loaded => {
            const frame = document.createElement('iframe');
            frame.sandbox = 'allow-same-origin';
            frame.onload = () => loaded(true);
            frame.src = %s;
            document.body.append(frame);
        })""" % json.dumps(url), await_promise=True)
        return self.evaluate("document.querySelector('iframe').contentDocument.body.innerText")

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()


class WebDriverInput:
    """Keys and the pointer as WebDriver actions, for the drivers that speak
    it (BiDi's input.performActions, classic WebDriver's actions): a driver
    supplies _perform(*actions)."""

    def key_down(self, name, repeat=False):
        # A key pressed again before its release arrives as a repeat.
        self._perform(key_action(["keyDown"], name))

    def key_up(self, name):
        self._perform(key_action(["keyUp"], name))

    def press(self, name, times):
        self._perform(key_action(["keyDown", "keyUp"] * times, name))

    def mouse(self, kind, x, y, buttons=0):
        self._perform(pointer_action(kind, x, y))

    def touch(self, kind, x, y):
        self._perform(pointer_action(kind, x, y))
