"""The browser build on phones, tablets and scaled desktops, in headless Chromium.

The screens are emulated through DevTools (size, device-pixel ratio, touch);
fingers go through the browser's own input pipeline (Input.dispatchTouchEvent)
and what the game shows is read back from its canvas and from screenshots at
the device's resolution. One browser serves every test; the tests of the
service worker each serve their own copy of the page, on an origin of its own.

Environment (set by CTest): FALVIK_WEB_PAGE, the page's folder;
FALVIK_SERVE_WEB, the serving script.
"""

import base64
import io
import json
import math
import os
import shutil
import tempfile
import time
import unittest

from PIL import Image, ImageChops

from drivers.devtools import Chromium
from support.frame import Frame
from support.page_server import PageServer, serve_the_page_to, stop_both
from support.phone_checks import (COMMANDS, PAD, PHONES, box, buttons,
                                  check_every_control_fits, inside, overlap)

BACKGROUND = (0x30, 0x30, 0x30)


def setUpModule():
    global server, browser
    server, browser = serve_the_page_to(Chromium)


def tearDownModule():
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


PHONE = Screen("phone, portrait", 390, 844, 3, True)
PHONE_LYING = Screen("phone, landscape", 844, 390, 3, True)
FOLDED = Screen("folded phone", 280, 653, 3, True)
FOLDED_LYING = Screen("folded phone, lying", 653, 280, 3, True)
TABLET = Screen("tablet", 820, 1180, 2, True)


class PhoneTest(unittest.TestCase):
    def open_page(self, url=None, query=""):
        browser.forget_kept_game()
        browser.navigate((url or server.url) + query)
        self.assertTrue(
            browser.first_frame_shown(),
            "no first frame: %s" % browser.evaluate("document.body.innerText"),
        )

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


class ScreensTest(PhoneTest):
    # The screen, and the game's start size there (its window's width).
    CASES = [
        (PHONE, 304),  # size 1.5: 2 would be 404 wide
        (PHONE_LYING, 204),  # 1.5 would be 422 high
        (TABLET, 704),  # 3.5
        (Screen("desktop zoomed out to 75 %", 1000, 800, 0.75, False), 204),
        (Screen("desktop at 100 %", 1000, 800, 1, False), 204),
        (Screen("desktop at 125 %", 1000, 800, 1.25, False), 204),
        (Screen("desktop at 150 %", 1000, 800, 1.5, False), 204),
        (Screen("desktop at 200 %", 1000, 800, 2, False), 204),
    ]

    def test_the_game_starts_as_large_as_fits_beside_controls_in_whole_screen_pixels(self):
        for screen, width in self.CASES:
            with self.subTest(screen.name), screen:
                self.open_page()
                game = self.box()
                area = self.box("#area")
                pixel = max(1, math.floor(screen.ratio)) / screen.ratio  # CSS px
                self.assertEqual(browser.evaluate("document.querySelector('canvas.form').width"),
                                 width)
                self.assertAlmostEqual(game[2] - game[0], width * pixel, delta=1 / 32)
                self.assertTrue(inside(game, area), (game, area))
                # Centred in the area, to the game pixel.
                self.assertLessEqual(abs((game[0] - area[0]) - (area[2] - game[2])), 2 * pixel)
                self.assertLessEqual(abs((game[1] - area[1]) - (area[3] - game[3])), 2 * pixel)
                self.check_the_controls(screen, game)
                self.check_whole_screen_pixels(screen)
                if screen.touch:
                    # As large as fits: the game's own F8 refuses the next size.
                    self.tap_button("Больше")
                    time.sleep(0.3)
                    self.assertEqual(
                        browser.evaluate("document.querySelector('canvas.form').width"), width)

    def test_the_pixels_follow_a_change_of_the_ratio(self):
        # The browser zoomed out: the same screen pixels, more CSS pixels. The
        # game keeps its place in game pixels, here well inside the page.
        with Screen("desktop at 300 %", 800, 600, 3, False):
            self.open_page()
            for ratio in (1.25, 1.5):
                screen = Screen("zoomed to %s" % ratio, round(2400 / ratio),
                                round(1800 / ratio), ratio, False)
                with self.subTest(screen.name):
                    screen.__enter__()
                    # Headless Chromium updates the rendering, where media
                    # queries report their changes, only when asked to.
                    self.assertTrue(self.shows(lambda: browser.evaluate(
                        "new Promise(r => requestAnimationFrame(r)).then(() =>"
                        " getComputedStyle(document.documentElement)"
                        ".getPropertyValue('--game-scale') == %r)" % (int(ratio) / ratio),
                        await_promise=True)))
                    self.check_whole_screen_pixels(screen)

    def check_the_controls(self, screen, game):
        buttons = self.buttons()
        if not screen.touch:
            self.assertEqual(buttons, [])
            return
        self.assertEqual([b[1] for b in buttons], PAD + COMMANDS)
        for text, label, (left, top, right, bottom) in buttons:
            if label in COMMANDS:
                self.assertEqual(text, label)  # labelled by what it does
            self.assertGreaterEqual(right - left, 44, label)
            self.assertGreaterEqual(bottom - top, 44, label)
            self.assertFalse(overlap(game, (left, top, right, bottom)), label)
            self.assertTrue(inside((left, top, right, bottom),
                                   (0, 0, screen.width, screen.height)), label)
            if screen.width < screen.height:  # standing: below the game
                self.assertGreaterEqual(top, game[3], label)
            elif label in PAD:  # lying: the pad on the left, the commands right
                self.assertLessEqual(right, game[0], label)
            else:
                self.assertGreaterEqual(left, game[2], label)

    def check_whole_screen_pixels(self, screen):
        """The screenshot at the device's resolution shows the canvas enlarged
        by the whole number k, its edges sharp against the page."""
        k = max(1, math.floor(screen.ratio))
        game, canvas, shot = self.settled_screenshot()
        expected = Image.new("RGB", (canvas.width * k + 2, canvas.height * k + 2), BACKGROUND)
        expected.paste(canvas.resize((canvas.width * k, canvas.height * k), Image.NEAREST),
                       (1, 1))
        x, y = round(game[0] * screen.ratio), round(game[1] * screen.ratio)
        shot = shot.crop((x - 1, y - 1, x - 1 + expected.width, y - 1 + expected.height))
        difference = ImageChops.difference(shot, expected)
        differing = sum(1 for p in difference.getdata() if p != (0, 0, 0))
        self.assertEqual(differing, 0, "first difference in %s" % (difference.getbbox(),))


class EveryPhoneTest(PhoneTest):
    """The controls on the sizes real phones and tablets have, standing and
    lying (support/phone_checks.py)."""

    def test_every_control_fits_every_phone_standing_and_lying(self):
        for width, height, ratio in PHONES:
            for w, h in ((width, height), (height, width)):
                with self.subTest("%d x %d" % (w, h)), Screen("", w, h, ratio, True):
                    self.open_page()
                    check_every_control_fits(self, browser, w, h, ratio)


class TouchTest(PhoneTest):
    SCALE = 1.5  # the phone's start size

    def setUp(self):
        PHONE.__enter__()
        self.addCleanup(PHONE.__exit__)
        self.open_page(query="?seed=7")
        self.game = self.box()
        self.middle = ((self.game[0] + self.game[2]) / 2, (self.game[1] + self.game[3]) / 2)
        self.cell = (self.game[2] - self.game[0]) / 17

    def start_paused(self):
        self.tap_button("Новая игра")
        self.assertTrue(self.shows(lambda: len(self.cells(self.SCALE)) == 4))
        self.tap_button("Пауза")
        time.sleep(0.2)
        return self.cells(self.SCALE)

    def test_a_tap_turns_the_figure_and_swipes_move_and_drop_it(self):
        start = self.start_paused()
        self.tap(*self.middle)
        self.assertTrue(self.shows(lambda: self.cells(self.SCALE) != start), "no turn")
        for _ in range(3):  # four turns in all: the figure as it was
            browser.key("ArrowUp")
        self.assertTrue(self.shows(lambda: self.cells(self.SCALE) == start))

        def shifted(dc, dr=0):
            return {(c + dc, r + dr) for c, r in start}

        self.swipe(*self.middle, 3.5 * self.cell, 0)  # three cells' width: three columns
        self.assertTrue(self.shows(lambda: self.cells(self.SCALE) == shifted(3)))
        self.swipe(*self.middle, -0.6 * self.cell, 0, steps=2)  # a flick: one column
        self.assertTrue(self.shows(lambda: self.cells(self.SCALE) == shifted(2)))
        self.swipe(*self.middle, -2 * self.cell, 0.5 * self.cell)  # mostly across
        self.assertTrue(self.shows(lambda: self.cells(self.SCALE) == shifted(0)))
        self.assertEqual(self.box(), self.game, "a touch never drags the game")

        # Down, held: the figure drops while the finger stays, and no more.
        # The row is read once the drop before the finger lifted is drawn.
        self.swipe(*self.middle, 0, self.cell, hold=0.4)
        self.assertTrue(browser.frames_painted())
        dropped = min(r for _, r in self.cells(self.SCALE)) - min(r for _, r in start)
        self.assertGreaterEqual(dropped, 4)
        time.sleep(0.4)
        self.assertEqual(min(r for _, r in self.cells(self.SCALE)) - min(r for _, r in start),
                         dropped)

    def test_the_pad_moves_and_repeats_while_held(self):
        start = self.start_paused()
        self.tap_button("Влево")
        self.assertTrue(self.shows(
            lambda: self.cells(self.SCALE) == {(c - 1, r) for c, r in start}))
        self.tap_button("Вправо", hold=0.9)  # held: repeats to the wall
        self.assertTrue(self.shows(lambda: max(c for c, _ in self.cells(self.SCALE)) == 9))
        # The help opens, and a tap on its OK closes it.
        self.tap_button("Помощь")
        self.assertTrue(browser.wait_until("document.querySelector('canvas.message') !== null"))
        left, _, right, bottom = self.box("canvas.message")
        self.tap((left + right) / 2, bottom - 12 - 23 / 2)
        self.assertTrue(browser.wait_until("document.querySelector('canvas.message') === null"))

    def slide(self, label, to):
        """A finger put on a button and slid to a point, lifted there."""
        left, top, right, bottom = next(b[2] for b in self.buttons() if b[1] == label)
        self.swipe((left + right) / 2, (top + bottom) / 2,
                   to[0] - (left + right) / 2, to[1] - (top + bottom) / 2)

    def test_a_finger_slid_off_a_command_before_lifting_cancels_it(self):
        start = self.start_paused()
        self.tap_button("Влево")
        moved = {(c - 1, r) for c, r in start}
        self.assertTrue(self.shows(lambda: self.cells(self.SCALE) == moved))
        self.slide("Новая игра", (5, 5))  # to the screen's corner
        self.assertFalse(self.shows(lambda: self.cells(self.SCALE) != moved, 0.5),
                         "a new game although the finger slid off")
        # Slid off and back on: the finger lifts on the button, which acts.
        left, top, right, bottom = next(b[2] for b in self.buttons() if b[1] == "Новая игра")
        x, y = (left + right) / 2, (top + bottom) / 2
        self.touch("touchStart", (x, y))
        self.touch("touchMove", (5, 5))
        self.touch("touchMove", (x, y))
        self.touch("touchEnd")
        self.assertTrue(self.shows(lambda: self.cells(self.SCALE) != moved), "no new game")

    def test_no_touch_on_the_controls_ends_a_game(self):
        self.start_paused()
        for _, label, _ in self.buttons():
            if label != "Помощь":  # its message, modal, is tried elsewhere
                self.tap_button(label)
        self.assertFalse(self.shows(lambda: browser.evaluate(
            "document.querySelector('canvas.form') === null"
            " || !document.getElementById('notice').hidden"), 0.5), "the game was closed")

    def test_the_browser_takes_no_gesture_from_the_page(self):
        self.start_paused()
        self.swipe(*self.middle, 0, -200)  # up the page: no scrolling
        self.swipe(self.middle[0], 20, 0, 300)  # from the top: no pull-to-refresh
        for _ in range(2):  # a double tap beside the game: no zoom
            self.tap(self.game[0] / 2, self.game[1] / 2)
        x, y = self.middle
        self.touch("touchStart", (x - 10, y), (x + 10, y))  # a pinch outwards
        for step in range(1, 9):
            self.touch("touchMove", (x - 10 - 15 * step, y), (x + 10 + 15 * step, y))
        self.touch("touchEnd")
        time.sleep(0.3)
        self.assertEqual(
            browser.evaluate("[scrollX, scrollY, visualViewport.scale,"
                             " visualViewport.offsetLeft, visualViewport.offsetTop,"
                             " String(getSelection())]"),
            [0, 0, 1, 0, 0, ""])
        self.assertEqual(browser.evaluate("Module.falvikFirstFrame !== undefined"), True,
                         "the page was not reloaded")
        self.assertEqual(self.box(), self.game)

    # The keypad's 4, 8, 6 and 2 are its arrows while Num Lock is off (the
    # key's name is then the arrow's), as on the desktop; digits otherwise.
    def keypad(self, code, key, windows_code):
        for kind in ("rawKeyDown", "keyUp"):
            browser.send("Input.dispatchKeyEvent", type=kind, code=code, key=key,
                         windowsVirtualKeyCode=windows_code, location=3)

    def test_the_keypads_arrows_play_with_num_lock_off(self):
        start = self.start_paused()
        self.keypad("Numpad4", "4", 100)  # Num Lock on: a digit, no move
        self.keypad("Numpad4", "ArrowLeft", 37)
        self.assertTrue(self.shows(
            lambda: self.cells(self.SCALE) == {(c - 1, r) for c, r in start}))
        self.keypad("Numpad2", "ArrowDown", 40)
        self.keypad("Numpad6", "ArrowRight", 39)
        self.assertTrue(self.shows(
            lambda: self.cells(self.SCALE) == {(c, r + 1) for c, r in start}))


SHOTS = os.environ.get("FALVIK_SHOTS")  # a folder to keep the screenshots in, if set
DESKTOP = Screen("desktop", 1000, 800, 1, False)


def side_of(box, other):
    """Which side of the box other the box lies on, wholly: below, above,
    right or left; None where it lies on none."""
    for side, clear in (("below", box[1] >= other[3]), ("above", box[3] <= other[1]),
                        ("right", box[0] >= other[2]), ("left", box[2] <= other[0])):
        if clear:
            return side
    return None

STRIP = 10  # CSS pixels into the game's title strip, at size 1 and ratio 1
# Headless Chromium drops the pointer's moves outside the page, which a
# browser with a screen reports during a drag: the tests drag to its edges.


class WholeTest(PhoneTest):
    """The game and its help stay whole in the part of the page the browser
    shows, clear of the touch controls, whatever changes it."""

    def visible_area(self):
        """#area within the visual viewport, in CSS pixels."""
        return browser.evaluate(
            "(() => { const a = document.getElementById('area').getBoundingClientRect();"
            " const v = visualViewport;"
            " return [Math.max(a.left, v.offsetLeft), Math.max(a.top, v.offsetTop),"
            " Math.min(a.right, v.offsetLeft + v.width),"
            " Math.min(a.bottom, v.offsetTop + v.height)]; })()")

    def width(self):
        return browser.evaluate("document.querySelector('canvas.form').width")

    def is_whole(self, selector="canvas.form"):
        box = self.box(selector)
        return (inside(box, self.visible_area())
                and not any(overlap(box, b[2]) for b in self.buttons()))

    def comes_whole(self, width=None, selector="canvas.form"):
        """Waits until the game (at width) and selector are whole; says why not."""
        if self.shows(lambda: (width is None or self.width() == width)
                      and self.is_whole(selector)):
            return
        self.fail("%s %s not whole in %s (width %s, expected %s)" % (
            selector, self.box(selector), self.visible_area(), self.width(), width))

    def keep(self, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            self.screenshot().save(os.path.join(SHOTS, name + ".png"))

    def press(self, key, times=1):
        for _ in range(times):
            browser.key(key)
            time.sleep(0.1)

    def centred(self, width):
        """Waits until the game is width wide and centred in the visible area
        (within a game pixel); its box."""
        def check():
            left, top, right, bottom = self.box()
            area = self.visible_area()
            return (self.width() == width
                    and abs((left + right) - (area[0] + area[2])) <= 2
                    and abs((top + bottom) - (area[1] + area[3])) <= 2)
        self.assertTrue(self.shows(check), "%s wide %s, not %s centred in %s" % (
            self.width(), self.box(), width, self.visible_area()))
        self.comes_whole(width)
        return self.box()

    def test_turning_the_phone_fits_and_centres_the_game_each_way(self):
        # The screen upright, turned, and the game's size each way.
        for upright, lying, sizes in (
                (PHONE, PHONE_LYING, (304, 204)),  # 1.5 would be 422 high lying
                (TABLET, Screen("tablet, landscape", 1180, 820, 2, True), (704, 504))):
            with self.subTest(upright.name), upright:
                self.open_page()
                first = self.centred(sizes[0])
                for _ in range(2):
                    lying.__enter__()
                    self.centred(sizes[1])
                    upright.__enter__()
                    self.assertEqual(self.centred(sizes[0]), first)
                self.keep(upright.name.split(",")[0] + "-turned-back")
                # The player's choice is the largest size the turns give it.
                self.tap_button("Меньше")
                smaller = self.centred(sizes[0] - 100)
                lying.__enter__()
                upright.__enter__()
                self.assertEqual(self.centred(sizes[0] - 100), smaller)
                # Opened lying, with no size chosen: as large as fits upright.
                lying.__enter__()
                self.open_page()
                self.centred(sizes[1])
                upright.__enter__()
                self.assertEqual(self.centred(sizes[0]), first)

    def test_a_shrinking_window_steps_the_game_down_and_keeps_its_strip_on_the_page(self):
        with DESKTOP:
            self.open_page()
            self.press("F8", 2)
            self.comes_whole(404)  # size 2
            Screen("smaller", 500, 430, 1, False).__enter__()
            self.comes_whole(304)  # 2 was 562 high, 1.5 is 422: the largest that fits
            Screen("small", 300, 300, 1, False).__enter__()
            self.comes_whole(204)
            self.keep("desktop-shrunk")
            # Smaller than size 1: against the top-left corner, its strip shown.
            Screen("tiny", 150, 120, 1, False).__enter__()
            self.assertTrue(self.shows(lambda: self.box()[:2] == [0, 0]), self.box())
            self.assertEqual(self.width(), 204)

    def test_f8_grows_the_game_whole_to_the_limit_and_no_further(self):
        with DESKTOP:
            self.open_page()
            left, top, right, _ = self.settled_screenshot()[0]
            # Moved against the bottom-right corner first: each size is moved in.
            # The button is let go once the game has followed the pointer there.
            browser.mouse("mousePressed", left + STRIP, top + STRIP, buttons=1)
            browser.mouse("mouseMoved", 999, 799, buttons=1)
            self.assertTrue(self.shows(lambda: self.box()[2:] == [1000, 800]), self.box())
            browser.mouse("mouseReleased", 999, 799)
            for width in (304, 404, 504):  # 2.5 is as high as 800 takes
                self.press("F8")
                self.comes_whole(width)
            self.press("F8")
            time.sleep(0.3)
            self.comes_whole(504)

    def test_the_help_opens_whole_and_clear_of_the_controls(self):
        # At the largest size; then, on the desktop, the window made smaller
        # while the help is open: both step in, the game down to 1.5.
        for screen, width, open_help, smaller in (
                (PHONE, 304, lambda: self.tap_button("Помощь"), None),
                (FOLDED_LYING, 204, lambda: self.tap_button("Помощь"), None),  # 282 high: shrunk
                (DESKTOP, 504, lambda: self.press("F1"), Screen("smaller", 600, 500, 1, False))):
            with self.subTest(screen.name), screen:
                self.open_page()
                if not screen.touch:
                    self.press("F8", 3)
                self.comes_whole(width)
                open_help()
                self.assertTrue(browser.wait_until(
                    "document.querySelector('canvas.message') !== null"))
                self.comes_whole(width, "canvas.message")
                if smaller:
                    smaller.__enter__()
                    self.comes_whole(304)
                    self.comes_whole(304, "canvas.message")

    def test_on_a_touch_screen_a_legend_of_the_fingers_lies_beside_the_help(self):
        shown = "document.getElementById('legend').getClientRects().length > 0"
        # The game centres its help on itself, above the controls: a style
        # moves it down the screen, which leaves room for the legend only
        # above it. The game, which knows nothing of the style, is told to
        # close it with Enter.
        low = "canvas.message { translate: 0 300px; }"
        # The screen, the help moved or not, and the side of the help the
        # legend lies on: below where it fits, else above, else beside.
        for screen, style, side in ((PHONE, None, "below"),  # room above as well
                                    (PHONE, low, "above"),
                                    (FOLDED, None, "below"),
                                    (FOLDED_LYING, None, "right"),
                                    (DESKTOP, None, None)):
            with self.subTest(screen.name + (", the help low" if style else "")), screen:
                self.open_page()
                if style:
                    browser.evaluate("document.head.appendChild(document.createElement('style'))"
                                     ".textContent = %s" % json.dumps(style))
                browser.key("F1")
                self.assertTrue(browser.wait_until(
                    "document.querySelector('canvas.message:not([hidden])') !== null"))
                if not screen.touch:
                    self.assertFalse(browser.evaluate(shown), "a legend on a desktop")
                    continue
                self.assertTrue(browser.wait_until(shown))
                self.assertIn("Касание — повернуть",
                              browser.evaluate("document.getElementById('legend').innerText"))
                legend, help = self.box("#legend"), self.box("canvas.message")
                self.assertTrue(inside(legend, (0, 0, screen.width, screen.height)), legend)
                self.assertFalse(overlap(legend, help), (legend, help))
                self.assertEqual(side_of(legend, help), side, (legend, help))
                left, _, right, bottom = help
                if style:
                    browser.key("Enter")
                else:
                    self.tap((left + right) / 2, bottom - 12 - 23 / 2)  # its OK
                self.assertTrue(browser.wait_until(
                    "document.querySelector('canvas.message') === null"))
                self.assertFalse(browser.evaluate(shown), "the legend outlived the help")

    def test_the_browsers_visible_area_shrinking_keeps_the_game_in_view(self):
        # The browser's visual viewport made smaller than the page, as its
        # bars or a pinch do (260 x 562 CSS pixels here): the game steps down
        # from 304 wide and moves into it; the help, 276 wide, is shrunk.
        with PHONE:
            self.open_page()
            self.comes_whole(304)
            browser.send("Emulation.setPageScaleFactor", pageScaleFactor=1.5)
            try:
                self.assertTrue(self.shows(
                    lambda: browser.evaluate("visualViewport.scale") == 1.5))
                self.comes_whole(204)
                browser.key("F1")
                self.assertTrue(browser.wait_until(
                    "document.querySelector('canvas.message') !== null"))
                self.comes_whole(204, "canvas.message")
            finally:
                browser.send("Emulation.setPageScaleFactor", pageScaleFactor=1)

    def test_a_change_of_the_ratio_moves_nothing_off_the_page(self):
        # The browser zoomed from 150 % to 200 % on a window of 1500 x 1200
        # screen pixels: the page's 1500 x 1200 game pixels become 750 x 600,
        # and the game in the bottom-right corner would be lost.
        with Screen("desktop at 150 %", 1000, 800, 1.5, False):
            self.open_page()
            left, top, _, _ = self.box()
            browser.mouse("mousePressed", left + STRIP, top + STRIP, buttons=1)
            browser.mouse("mouseMoved", 999, 799, buttons=1)
            browser.mouse("mouseReleased", 999, 799)
            self.assertTrue(self.shows(lambda: self.box()[2:] == [1000, 800]), self.box())
            Screen("desktop at 200 %", 750, 600, 2, False).__enter__()
            self.assertTrue(self.shows(lambda: browser.evaluate(
                "new Promise(r => requestAnimationFrame(r)).then(() =>"
                " falvikPixels.area()[2] == 750)", await_promise=True)))
            self.comes_whole(204)
            self.assertEqual(self.box()[2:], [750, 600])


class DragTest(PhoneTest):
    """The title strip drags the game, never out of the page, and no drag
    outlives the left button."""

    def setUp(self):
        DESKTOP.__enter__()
        self.addCleanup(DESKTOP.__exit__)
        self.open_page()
        self.grab()

    def grab(self):
        """The strip grabbed 150 pixels from the game's left edge."""
        left, top, _, _ = self.box()
        self.strip = (left + 150, top + STRIP)

    def drag_to(self, x, y):
        browser.mouse("mouseMoved", *self.strip)
        browser.mouse("mousePressed", *self.strip, buttons=1)
        browser.mouse("mouseMoved", x, y, buttons=1)
        self.assertTrue(self.shows(lambda: self.box()[:2] != [self.strip[0] - 150,
                                                              self.strip[1] - STRIP]))

    def test_a_drag_out_of_the_page_keeps_the_game_whole(self):
        # Past the top-left corner by 150 x 10, past the bottom-right by
        # more than half the game.
        for x, y, corner in ((0, 0, [0, 0]), (999, 799, [1000 - 204, 800 - 282])):
            with self.subTest(to=(x, y)):
                self.drag_to(x, y)
                browser.mouse("mouseReleased", x, y)
                self.assertTrue(self.shows(lambda: self.box()[:2] == corner), self.box())
                self.grab()

    def test_a_drag_ends_without_its_release(self):
        def right_click():  # the browser's menu takes the left button's release
            for kind, buttons in (("mousePressed", 3), ("mouseReleased", 1)):
                browser.send("Input.dispatchMouseEvent", type=kind, x=300, y=300,
                             button="right", buttons=buttons, clickCount=1)

        def pointer_event(kind):
            # Headless Chromium keeps no pointer capture under DevTools' input,
            # nor cancels a mouse: these come from a script, for the mouse's
            # pointer (1).
            return lambda: browser.evaluate(
                "document.querySelector('canvas.form').dispatchEvent(new PointerEvent(%r,"
                " {pointerId: 1, pointerType: 'mouse', bubbles: true}))" % kind)

        # How the drag is cut short, and the left button afterwards: up
        # (its release unseen), or still held.
        ends = [
            ("a right-click", right_click, 0),
            ("the pointer cancelled", pointer_event("pointercancel"), 1),
            ("the capture lost", pointer_event("lostpointercapture"), 1),
            ("the page's focus lost", lambda: browser.evaluate(
                "dispatchEvent(new FocusEvent('blur'))"), 1),
        ]
        for n, (name, end, buttons) in enumerate(ends):
            with self.subTest(name):
                self.drag_to(300 + 100 * n, 300)
                end()
                time.sleep(0.2)
                stopped = self.box()
                # The pointer moved on, then the left button pressed on the
                # page again, away from the game, and moved: the game stays
                # where the drag ended.
                browser.mouse("mouseMoved", 600, 500, buttons=buttons)
                time.sleep(0.2)
                self.assertEqual(self.box(), stopped, "stuck to the pointer")
                browser.mouse("mouseReleased", 600, 500)
                browser.mouse("mousePressed", 900, 50, buttons=1)
                browser.mouse("mouseMoved", 950, 100, buttons=1)
                browser.mouse("mouseReleased", 950, 100)
                time.sleep(0.3)
                self.assertEqual(self.box(), stopped, "moved by another press")
                self.grab()


class PageLifeTest(PhoneTest):
    def test_a_hidden_page_pauses_the_game_which_stays_paused(self):
        self.open_page()
        browser.key("F2")
        self.assertTrue(self.shows(lambda: len(self.cells(1)) == 4))
        other = browser.send("Target.createTarget", url="about:blank")["targetId"]
        try:
            self.assertTrue(browser.wait_until("document.visibilityState == 'hidden'"))
            time.sleep(0.2)
            paused = self.cells(1)
        finally:
            browser.send("Target.closeTarget", targetId=other)
        self.assertTrue(browser.wait_until("document.visibilityState == 'visible'"))
        time.sleep(2.2)  # two ticks at level 0
        self.assertEqual(self.cells(1), paused, "the figure fell while paused")
        browser.key("F3")  # the player resumes
        self.assertTrue(self.shows(lambda: self.cells(1) != paused, 2.5))

    def test_only_a_game_in_progress_and_not_paused_keeps_the_screen_awake(self):
        browser.send("Browser.grantPermissions", permissions=["wakeLockScreen"],
                     origin=server.url.rstrip("/"))
        self.open_page()
        lock = ("Module.falvikAwake !== undefined && Module.falvikAwake.lock !== null"
                " && !Module.falvikAwake.lock.released")
        # Asked for at all: the lock is granted a moment after.
        wanted = "Module.falvikAwake !== undefined && Module.falvikAwake.wanted"

        def stays_asleep(why):
            self.assertFalse(self.shows(lambda: browser.evaluate(wanted), 0.5), why)

        self.assertFalse(browser.evaluate(lock), "awake before a game")
        browser.key("F3")  # the fall timer runs, on an empty well
        stays_asleep("the pause key before any game")
        browser.key("F3")
        for key, awake in (("F2", True), ("F3", False), ("F3", True)):
            browser.key(key)
            self.assertTrue(browser.wait_until(lock if awake else "!(%s)" % lock),
                            "%s: awake should be %s" % (key, awake))
        for _ in range(10):  # the fastest fall: the game is soon over
            browser.key("F4")
        self.assertTrue(browser.wait_until("!(%s)" % lock), "awake after the game's end")
        browser.key("F3")
        stays_asleep("the pause key after a game")
        browser.key("F3")
        browser.key("F2")
        self.assertTrue(browser.wait_until(lock), "asleep in a new game")
        browser.evaluate("window.heldLock = Module.falvikAwake.lock")
        browser.key("Escape")
        self.assertTrue(browser.wait_until("heldLock.released"))


class PageTest(PhoneTest):
    def test_after_esc_a_button_plays_again_without_a_reload(self):
        self.open_page()
        browser.evaluate("window.samePage = true")
        browser.key("Escape")
        self.assertTrue(browser.wait_until("!document.getElementById('again').hidden"))
        self.assertEqual(browser.evaluate("document.getElementById('notice').textContent"),
                         "Игра закрыта.")
        self.assertEqual(browser.evaluate("document.querySelectorAll('canvas').length"), 0)
        left, top, right, bottom = self.box("#again")
        browser.mouse("mousePressed", (left + right) / 2, (top + bottom) / 2, buttons=1)
        browser.mouse("mouseReleased", (left + right) / 2, (top + bottom) / 2)
        self.assertTrue(browser.first_frame_shown())
        self.assertTrue(browser.evaluate("samePage && document.getElementById('notice').hidden"
                                         " && document.getElementById('again').hidden"))
        browser.key("F2")
        self.assertTrue(self.shows(lambda: len(self.cells(1)) == 4))
        self.assertEqual(browser.evaluate("Module.falvikErrors"), [])

    def test_after_esc_on_a_touch_screen_only_play_again_stays_with_the_focus(self):
        for key in ("Enter", "Space"):
            with self.subTest(key), PHONE:
                self.open_page()
                game = self.box()
                browser.evaluate("window.samePage = true")
                browser.key("Escape")  # a keyboard beside the touch screen
                self.assertTrue(browser.wait_until("!document.getElementById('again').hidden"))
                self.assertEqual(self.buttons(), [], "dead controls")
                self.assertEqual(browser.evaluate("document.activeElement.id"), "again")
                left, top, right, bottom = self.box("#again")
                self.assertTrue(inside(((left + right) / 2, (top + bottom) / 2) * 2, game),
                                "not where the game was")
                browser.key(key)
                self.assertTrue(browser.wait_until(
                    "samePage && Module.falvikFirstFrame !== undefined"
                    " && document.getElementById('again').hidden"))
                self.assertEqual([b[1] for b in self.buttons()], PAD + COMMANDS)

    def test_no_menu_over_the_game_and_no_translation_of_its_words(self):
        self.open_page()
        self.assertEqual(browser.evaluate("document.documentElement.translate"), False)
        left, top, right, bottom = self.box()
        browser.evaluate("window.menus = [];"
                         " addEventListener('contextmenu', e => menus.push(e.defaultPrevented))")
        browser.send("Input.dispatchMouseEvent", type="mousePressed", x=left + 50, y=top + 100,
                     button="right", buttons=2, clickCount=1)
        browser.send("Input.dispatchMouseEvent", type="mouseReleased", x=left + 50, y=top + 100,
                     button="right", buttons=0, clickCount=1)
        self.assertTrue(browser.wait_until("menus.length > 0"))
        self.assertEqual(browser.evaluate("menus"), [True])


class CopyTest(PhoneTest):
    """Tests on a copy of the page, served on an origin of its own."""

    def serve_copy(self, change=None):
        folder = tempfile.mkdtemp(prefix="falvik-page-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        page = os.path.join(folder, "page")
        shutil.copytree(os.environ["FALVIK_WEB_PAGE"], page)
        if change:
            change(page)
        copy = PageServer(os.environ["FALVIK_SERVE_WEB"], page)
        self.addCleanup(copy.stop)
        return page, copy


class IconTest(CopyTest):
    def test_the_page_names_its_icon_from_the_start(self):
        _, copy = self.serve_copy()
        self.open_page(copy.url)
        time.sleep(0.5)  # the browser asks for an icon after the load
        self.assertNotIn("/favicon.ico", copy.requested())


class FirstFrameTest(CopyTest):
    # Before the page's own scripts: notes whether the game had shown its
    # first frame when the page asked for its worker and set its icon.
    WATCH = """
        window.beforeFirstFrame = [];
        const shown = () => window.Module !== undefined && Module.falvikFirstFrame !== undefined;
        const register = ServiceWorkerContainer.prototype.register;
        ServiceWorkerContainer.prototype.register = function () {
            beforeFirstFrame.push(['worker', !shown()]);
            return register.apply(this, arguments);
        };
        const href = Object.getOwnPropertyDescriptor(HTMLLinkElement.prototype, 'href');
        Object.defineProperty(HTMLLinkElement.prototype, 'href', {
            get: href.get,
            set: function (value) {
                beforeFirstFrame.push(['icon', !shown()]);
                href.set.call(this, value);
            },
        });
    """

    def test_only_the_first_frame_comes_before_it(self):
        _, copy = self.serve_copy()
        script = browser.send("Page.addScriptToEvaluateOnNewDocument", source=self.WATCH)
        try:
            self.open_page(copy.url)
            self.assertTrue(browser.wait_until("beforeFirstFrame.length === 2"),
                            browser.evaluate("beforeFirstFrame"))
        finally:
            browser.send("Page.removeScriptToEvaluateOnNewDocument",
                         identifier=script["identifier"])
        self.assertEqual(sorted(browser.evaluate("beforeFirstFrame")),
                         [["icon", False], ["worker", False]])


class OfflineTest(CopyTest):
    def wait_for_the_worker(self):
        self.assertTrue(browser.evaluate(
            "navigator.serviceWorker.ready.then(() => true)", await_promise=True))
        self.assertTrue(browser.wait_until("navigator.serviceWorker.controller !== null"))

    def caches(self):
        return browser.evaluate("caches.keys()", await_promise=True)

    def test_the_page_starts_and_plays_offline_from_its_worker(self):
        _, copy = self.serve_copy()
        self.open_page(copy.url)
        self.wait_for_the_worker()
        copy.stop()
        browser.send("Network.enable")
        browser.send("Network.setCacheDisabled", cacheDisabled=True)
        browser.send("Network.emulateNetworkConditions", offline=True, latency=0,
                     downloadThroughput=-1, uploadThroughput=-1)
        try:
            self.open_page(copy.url, "?seed=5")
            browser.key("F2")
            self.assertTrue(self.shows(lambda: len(self.cells(1)) == 4))
            first = min(r for _, r in self.cells(1))
            self.assertTrue(self.shows(lambda: min(r for _, r in self.cells(1)) > first, 2.5))
        finally:
            browser.send("Network.emulateNetworkConditions", offline=False, latency=0,
                         downloadThroughput=-1, uploadThroughput=-1)
            browser.send("Network.setCacheDisabled", cacheDisabled=False)
            browser.send("Network.disable")

    def test_a_new_version_replaces_the_old_cache(self):
        page, copy = self.serve_copy()
        self.open_page(copy.url)
        self.wait_for_the_worker()
        old = self.caches()
        self.assertEqual(len(old), 1)
        self.assertTrue(old[0].startswith("falvik-"))

        # A new build: another cache name in the worker, another page.
        worker = os.path.join(page, "sw.js")
        with open(worker) as file:
            text = file.read()
        with open(worker, "w") as file:
            file.write(text.replace(old[0], "falvik-new-version"))
        with open(os.path.join(page, "index.html"), "a") as file:
            file.write("\n<script>window.newVersion = true;</script>\n")
        self.open_page(copy.url)
        self.assertTrue(self.shows(lambda: self.caches() == ["falvik-new-version"], 10),
                        self.caches())
        self.open_page(copy.url)
        self.assertTrue(browser.evaluate("window.newVersion === true"))

    def test_the_worker_hands_every_other_file_to_the_network(self):
        def add_files(page):
            with open(os.path.join(page, "README.txt"), "w") as file:
                file.write("beside the game")
            os.mkdir(os.path.join(page, "sub"))
            with open(os.path.join(page, "sub", "notes.txt"), "w") as file:
                file.write("deeper")

        _, copy = self.serve_copy(add_files)
        self.open_page(copy.url)
        self.wait_for_the_worker()
        # What the server sent, or its own answer for a missing file, and
        # straight from the network: a worker that fetched it in its stead
        # would hand over the same text.
        browser.send("Network.enable")
        self.addCleanup(browser.send, "Network.disable")
        for path, text in (("README.txt", "beside the game"), ("sub/notes.txt", "deeper"),
                           ("no/such/page", None)):
            with self.subTest(path):
                asked = len(copy.requested())
                browser.navigate(copy.url + path)
                self.assertIn("/" + path, copy.requested()[asked:])
                self.assertEqual(browser.evaluate("typeof Module"), "undefined", "the game page")
                if text is not None:
                    self.assertEqual(browser.evaluate("document.body.innerText"), text)
                answers = [e["params"]["response"] for e in browser.events
                           if e["method"] == "Network.responseReceived"
                           and e["params"]["response"]["url"] == copy.url + path]
                self.assertEqual([a["fromServiceWorker"] for a in answers], [False],
                                 "not the network's answer")

    def test_the_manifest_makes_the_page_installable_with_the_games_icons(self):
        page, copy = self.serve_copy()
        self.open_page(copy.url)
        self.wait_for_the_worker()
        self.assertEqual(browser.send("Page.getInstallabilityErrors")["installabilityErrors"],
                         [])
        with open(os.path.join(page, "manifest.webmanifest")) as file:
            manifest = json.load(file)
        self.assertEqual((manifest["name"], manifest["short_name"], manifest["lang"],
                          manifest["display"]), ("Falvik", "Falvik", "ru", "standalone"))
        # The icons are the game's own picture, drawn sharp at every size.
        small = Image.open(os.path.join(page, "icon-32.png")).convert("RGB")
        for name, size, picture, offset in (("icon-192.png", 192, 192, 0),
                                            ("icon-512.png", 512, 512, 0),
                                            ("icon-maskable-512.png", 512, 288, 112)):
            icon = Image.open(os.path.join(page, name)).convert("RGB")
            self.assertEqual(icon.size, (size, size), name)
            expected = Image.new("RGB", (size, size), BACKGROUND)
            expected.paste(small.resize((picture, picture), Image.NEAREST), (offset, offset))
            self.assertIsNone(ImageChops.difference(icon, expected).getbbox(), name)
            listed = [i for i in manifest["icons"] if i["src"] == name]
            self.assertEqual(listed[0]["sizes"], "%dx%d" % (size, size), name)
        self.assertIn("maskable", [i["purpose"] for i in manifest["icons"]])


def leb128(data, offset):
    """An unsigned number as WebAssembly encodes it, and the offset after it."""
    number = shift = 0
    while True:
        byte = data[offset]
        offset += 1
        number |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return number, offset


def build_stamp(wasm):
    """Where the WebAssembly's build identity lies: the whole custom section
    "falvik-build", and its content."""
    offset = 8  # past the magic number and version
    while offset < len(wasm):
        kind = wasm[offset]
        size, content = leb128(wasm, offset + 1)
        if kind == 0:
            length, name = leb128(wasm, content)
            if wasm[name:name + length] == b"falvik-build":
                return slice(offset, content + size), slice(name + length, content + size)
        offset = content + size
    raise AssertionError("falvik.wasm carries no build")


def change_wasm(change):
    """A change of the page's WebAssembly: change(wasm, section, stamp) on its
    bytes, given where its build identity lies."""
    def changed(page):
        path = os.path.join(page, "falvik.wasm")
        with open(path, "rb") as file:
            wasm = bytearray(file.read())
        change(wasm, *build_stamp(wasm))
        with open(path, "wb") as file:
            file.write(wasm)
    return changed


def restamp(wasm, section, stamp):
    """As another build of the same size would carry it: its build's
    identity changed."""
    wasm[stamp] = bytes(wasm[stamp]).translate(
        bytes.maketrans(b"0123456789abcdef", b"123456789abcdef0"))


def unstamp(wasm, section, stamp):
    """As a build older than the stamp carries it: no identity at all."""
    del wasm[section]


def cut_in_half(name):
    def change(page):
        path = os.path.join(page, name)
        with open(path, "r+b") as file:
            file.truncate(os.path.getsize(path) // 2)
    return change


def refuse_memory(page):
    """The page as a browser short of memory runs it: no WebAssembly instance
    can be made."""
    path = os.path.join(page, "index.html")
    with open(path) as file:
        html = file.read()
    with open(path, "w") as file:
        file.write(html.replace("<head>", "<head><script>WebAssembly.instantiate = () =>"
                                " Promise.reject(new RangeError('out of memory'));</script>", 1))


class BrokenPageTest(CopyTest):
    def test_a_missing_corrupt_or_mismatched_file_is_named_in_one_russian_line(self):
        cases = [
            ("missing", lambda page: os.remove(os.path.join(page, "falvik.wasm")),
             "Не удалось загрузить игру (falvik.wasm)."),
            ("corrupt", cut_in_half("falvik.wasm"),
             "Игра не запускается: файл falvik.wasm повреждён."),
            ("of another build", change_wasm(restamp),
             "Игра не запускается: falvik.js и falvik.wasm от разных версий."),
            ("of an older build, without the stamp", change_wasm(unstamp),
             "Игра не запускается: falvik.js и falvik.wasm от разных версий."),
            ("script cut short", cut_in_half("falvik.js"),
             "Игра не запускается: файл falvik.js повреждён."),
            ("no memory", refuse_memory,
             "Игра не запускается: не удалось запустить falvik.wasm."),
        ]
        for name, change, line in cases:
            with self.subTest(name), PHONE:
                _, copy = self.serve_copy(change)
                browser.navigate(copy.url)
                self.assertTrue(browser.wait_until(
                    "!document.getElementById('notice').hidden"),
                    "nothing said; the game started: %s"
                    % browser.evaluate("window.Module && Module.falvikFirstFrame !== undefined"))
                time.sleep(0.3)  # nothing else is said after it
                self.assertEqual(browser.evaluate(
                    "document.getElementById('notice').textContent"), line)
                self.assertEqual(self.buttons(), [], "dead controls")
                self.assertIn("error", [e["params"]["type"] for e in browser.events
                                        if e["method"] == "Runtime.consoleAPICalled"],
                              "no details in the console")


if __name__ == "__main__":
    unittest.main()
