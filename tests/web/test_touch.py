"""Fingers on the page on a phone, in headless Chromium: a tap turns the
figure and swipes move and drop it, the touch pad's buttons repeat while held,
a finger slid off a command cancels it, no touch on the controls ends a game,
under forced colours only the keyboard marks a command, and the browser takes
no gesture from the page; the keypad's arrows play as
on the desktop. The phone is emulated through DevTools (support/phone_test.py).

Environment (set by CTest): FALVIK_WEB_PAGE, the page's folder;
FALVIK_SERVE_WEB, the serving script.
"""

import time
import unittest

from support import phone_test
from support.phone_test import PHONE, PhoneTest


def setUpModule():
    global server, browser
    server, browser = phone_test.start()


def tearDownModule():
    phone_test.stop()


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

        # Down, held: the figure drops while the finger stays, repeating as a
        # held key does (from 400 ms on), and no more. The row is read once
        # the drop before the finger lifted is drawn.
        self.swipe(*self.middle, 0, self.cell, hold=0.7)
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

    def test_under_forced_colours_only_the_keyboard_marks_a_command(self):
        # The system's colours (a high-contrast theme): a tapped command looks
        # as it did, while a keyboard's Tab shows where it is, by a ring.
        browser.send("Emulation.setEmulatedMedia",
                     features=[{"name": "forced-colors", "value": "active"}])
        self.addCleanup(browser.send, "Emulation.setEmulatedMedia", features=[])
        self.assertTrue(browser.evaluate("matchMedia('(forced-colors: active)').matches"))
        button = "document.querySelector('#commands [aria-label=\"Пауза\"]')"
        look = ("(s => [s.borderColor, s.outlineStyle, s.backgroundColor, s.color])"
                "(getComputedStyle(%s))" % button)
        untouched = browser.evaluate(look)
        self.tap_button("Пауза")
        # The finger leaves the button hovered, as a phone's browser does.
        self.assertTrue(browser.wait_until(button + ".matches(':hover')"))
        self.assertEqual(browser.evaluate(look), untouched)
        browser.key("Tab")
        self.assertTrue(browser.wait_until(
            "document.activeElement.matches('#touch button:focus-visible')"))
        self.assertNotEqual(browser.evaluate(
            "getComputedStyle(document.activeElement).outlineStyle"), "none")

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


if __name__ == "__main__":
    unittest.main()
