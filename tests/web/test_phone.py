"""The browser build on phones, tablets and scaled desktops, in headless Chromium.

The game starts as large as fits beside the touch controls, in whole screen
pixels; the controls fit every phone; the game and its help stay whole in the
part of the page the browser shows, whatever changes it; the title strip drags
the game, never out of the page. The screens are emulated through DevTools
(support/phone_test.py).

Environment (set by CTest): FALVIK_WEB_PAGE, the page's folder;
FALVIK_SERVE_WEB, the serving script.
"""

import json
import math
import os
import time
import unittest

from PIL import Image, ImageChops

from support import phone_test
from support.phone_checks import (COMMANDS, PAD, PHONES, SMALL, SMALLEST_CONTROL,
                                  check_every_control_fits, check_the_help_fits, inside,
                                  overlap)
from support.phone_test import (BACKGROUND, DESKTOP, FOLDED, FOLDED_LYING, PHONE, PHONE_LYING,
                                TABLET, PhoneTest, Screen)


def setUpModule():
    global server, browser
    server, browser = phone_test.start()


def tearDownModule():
    phone_test.stop()


class ScreensTest(PhoneTest):
    # The screen, and the game's start size there (its window's width).
    CASES = [
        (PHONE, 304),  # size 1.5: 2 would be 404 wide
        (PHONE_LYING, 204),  # 1.5 would be 422 high
        (TABLET, 704),  # 3.5
        # A desktop's game is drawn at the ratio's size: 1 below 1.5.
        (Screen("desktop zoomed out to 75 %", 1000, 800, 0.75, False), 204),
        (Screen("desktop at 100 %", 1000, 800, 1, False), 204),
        (Screen("desktop at 125 %", 1000, 800, 1.25, False), 204),
        (Screen("desktop at 150 %", 1000, 800, 1.5, False), 304),
        (Screen("desktop at 200 %", 1000, 800, 2, False), 404),
    ]

    def test_the_game_starts_as_large_as_fits_beside_controls_in_whole_screen_pixels(self):
        for screen, width in self.CASES:
            with self.subTest(screen.name), screen:
                self.open_page()
                game = self.box()
                area = self.box("#usable-area")
                pixel = screen.screen_pixels / screen.ratio  # CSS px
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
                        ".getPropertyValue('--game-scale') == %r)" % (1 / ratio),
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
        k = screen.screen_pixels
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
                    self.open_help()
                    check_the_help_fits(self, browser, w, h, ratio)

    def test_small_and_zoomed_screens_leave_the_game_the_most_room(self):
        # The controls share one side, shrink if they must, and the game gets
        # as much of its smallest size as there is room for.
        for width, height, ratio, least in SMALL:
            with self.subTest("%d x %d at %s" % (width, height, ratio)), \
                    Screen("", width, height, ratio, True):
                self.open_page()
                check_every_control_fits(self, browser, width, height, ratio,
                                         least=SMALLEST_CONTROL)
                pixel = max(1, math.floor(ratio)) / ratio
                left, top, right, bottom = self.box()
                self.assertGreaterEqual(right - left, least * 204 * pixel - 1 / 32,
                                        "the game shrunk")
                self.open_help()
                check_the_help_fits(self, browser, width, height, ratio)


SHOTS = os.environ.get("FALVIK_SHOTS")  # a folder to keep the screenshots in, if set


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
        """#usable-area within the visual viewport, in CSS pixels."""
        return browser.evaluate(
            "(() => { const a = document.getElementById('usable-area').getBoundingClientRect();"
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
        # screen pixels, which stay the game's: the game in the bottom-right
        # corner grows from size 1.5 to 2 to keep its size, and would be lost.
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
                " getComputedStyle(document.documentElement)"
                ".getPropertyValue('--game-scale') == 0.5)", await_promise=True)))
            self.comes_whole(404)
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


if __name__ == "__main__":
    unittest.main()
