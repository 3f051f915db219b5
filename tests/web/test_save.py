"""A game in progress kept by the browser build when the page may be thrown
away, in headless Chromium: the page is hidden (another tab in front),
frozen (Page.setWebLifecycleState) and loaded again by a new navigation to
the same address, as a phone's browser does after a discard; or it is left
while shown, and loaded again. Records spoiled
by hand and a storage that fails leave the page starting as it does without
them. One browser and one server serve every step.

Environment (set by CTest): FALVIK_WEB_PAGE, the page's folder;
FALVIK_SERVE_WEB, the serving script.
"""

import base64
import json
import os
import shutil
import tempfile
import unittest

from drivers.devtools import Chromium, Tab
from support.frame import Frame
from support.page_server import PageServer, serve_the_page_to, stop_both

GAME = "?seed=7"
# Moves of a paused game. MOVES land one figure; MORE land three more, and
# the figures after them come from the random generator.
MOVES = ["ArrowLeft", "ArrowUp"] + ["ArrowDown"] * 22 + ["ArrowRight"] * 3
MORE = ["ArrowUp"] + ["ArrowDown"] * 40 + ["ArrowLeft"] * 2 + ["ArrowDown"] * 20
# The page's storage of this tab's game (Module.falvikStore.key).
KEY = "Module.falvikStore.key"


def setUpModule():
    global server, browser
    server, browser = serve_the_page_to(Chromium)


def tearDownModule():
    stop_both(server, browser)


class KeptGameTest(unittest.TestCase):
    def setUp(self):
        browser.send("Storage.clearDataForOrigin", origin=server.url.rstrip("/"),
                     storageTypes="local_storage")

    def open_page(self, url=None):
        browser.navigate((url or server.url) + GAME)
        self.assertTrue(
            browser.first_frame_shown(),
            "no first frame: %s" % browser.evaluate("document.body.innerText"))

    def frame(self, tab=None):
        return (tab or browser).canvas_rgba("canvas.form")

    def assertSameFrame(self, frame, expected, message):
        # A frame is a megabyte: no diff of its bytes on failure.
        self.assertTrue(frame == expected, message)

    def shown(self, width, tab=None):
        """Whether the game's canvas is width wide and shows a frame."""
        return (tab or browser).wait_until(
            "(() => { const c = document.querySelector('canvas.form');"
            " return c.width == %d && c.getContext('2d').getImageData(0, 0, 1, 1).data[3] == 255;"
            " })()" % width)

    def cells(self, frame):
        width, height, rgba = frame
        pixels = [int.from_bytes(rgba[i:i + 3], "big") for i in range(0, len(rgba), 4)]
        return Frame(width, height, pixels).filled_cells()

    def settled_frame(self, tab=None):
        """The frame once every key sent so far has been played: the game is
        made larger and smaller again (F8, F7), which changes the canvas's
        width after those keys, and shows the frame at size 1 again."""
        tab = tab or browser
        tab.key("F8")
        self.assertTrue(self.shown(304, tab))
        tab.key("F7")
        self.assertTrue(self.shown(204, tab))
        return self.frame(tab)

    def play(self, keys, tab=None):
        for key in keys:
            (tab or browser).key(key)

    def start_paused(self, moves=MOVES, tab=None):
        """A new game, paused at once, then moves: the same game in every run."""
        tab = tab or browser
        tab.key("F2")
        tab.key("F3")
        self.play(moves, tab)
        self.assertTrue(tab.wait_until("!Module.falvikAwake.wanted"), "not paused")

    def kept(self):
        return browser.evaluate("localStorage.getItem(%s)" % KEY)

    def console_lines(self):
        return [" ".join(str(a.get("value", "")) for a in e["params"]["args"])
                for e in browser.events if e["method"] == "Runtime.consoleAPICalled"]

    def throw_away(self, playing=True):
        """Hides the page behind another tab, freezes it and loads it again.
        Hidden, a page playing keeps the game as it is then."""
        before = self.kept()
        other = browser.send("Target.createTarget", url="about:blank")["targetId"]
        try:
            self.assertTrue(browser.wait_until("document.visibilityState == 'hidden'"))
            if playing:
                self.assertTrue(browser.wait_until("localStorage.getItem(%s) !== %s"
                                                   % (KEY, json.dumps(before))),
                                "the hidden page did not keep its game")
            browser.send("Page.setWebLifecycleState", state="frozen")
        finally:
            browser.send("Target.closeTarget", targetId=other)
        self.open_page()

    def end_game(self):
        """Esc: the game closes, and the page offers to play again."""
        browser.key("Escape")
        self.assertTrue(browser.wait_until("!document.getElementById('again').hidden"))

    def test_a_thrown_away_game_comes_back_paused_and_goes_on_as_if_never_left(self):
        # The run never reloaded: the frame after MORE. Esc ends it, and
        # keeps nothing: a reload is a fresh game.
        self.open_page()
        start = self.frame()
        self.start_paused()
        self.play(MORE)
        expected = self.settled_frame()
        self.end_game()
        self.assertIsNone(self.kept())
        self.open_page()
        self.assertSameFrame(self.frame(), start, "Esc, then a reload: not a fresh game")

        self.start_paused()
        shown = self.settled_frame()
        self.assertFalse(shown == start, "the game shows nothing of its moves")
        self.throw_away()
        self.assertSameFrame(self.frame(), shown, "not the frame it showed")
        self.assertIsNone(browser.evaluate("Module.falvikAwake"), "not paused")
        self.play(MORE)  # the arrows act while paused, as in the run above
        self.assertSameFrame(self.settled_frame(), expected, "other figures followed")
        browser.key("F3")
        self.assertTrue(browser.wait_until("Module.falvikAwake.wanted"), "F3 did not resume")
        self.assertEqual(browser.evaluate("Module.falvikErrors"), [])

    def test_a_page_left_while_shown_keeps_its_game(self):
        # Reloaded in front of the player, in a browser that does not hide a
        # page it unloads: Chromium hides it after its pagehide, which here
        # stops that visibility change from reaching the page.
        script = browser.send("Page.addScriptToEvaluateOnNewDocument", source="""
            addEventListener('pagehide', () => addEventListener('visibilitychange',
                event => event.stopImmediatePropagation(), true));""")["identifier"]
        self.addCleanup(browser.forget_saved_game)  # the next test's page starts without it
        try:
            self.open_page()
            self.start_paused()
            shown = self.settled_frame()
            self.assertEqual(browser.evaluate("document.visibilityState"), "visible")
            self.open_page()
        finally:
            browser.send("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
        self.assertSameFrame(self.frame(), shown, "not the frame it showed")

    def test_a_game_never_started_or_over_keeps_nothing(self):
        self.open_page()
        self.throw_away(playing=False)
        self.assertIsNone(self.kept(), "a game never started was kept")
        browser.key("F2")
        self.assertIsNotNone(self.kept(), "a new game was not kept")
        self.play(["F4"] * 10)  # speed 10: a figure a millisecond, soon over
        self.assertTrue(browser.wait_until("localStorage.getItem(%s) === null" % KEY, 20),
                        "the game over left a game kept")

    def test_two_copies_of_the_page_on_one_host_keep_a_game_each(self):
        folder = tempfile.mkdtemp(prefix="falvik-pages-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        for name in ("a", "b"):
            shutil.copytree(os.environ["FALVIK_WEB_PAGE"], os.path.join(folder, name))
        shutil.copy(os.path.join(folder, "a", "index.html"), folder)  # serve-web wants one
        copies = PageServer(os.environ["FALVIK_SERVE_WEB"], folder)
        self.addCleanup(copies.stop)
        self.open_page(copies.url + "b/")
        start = self.frame()
        self.open_page(copies.url + "a/")
        self.start_paused()
        kept = self.settled_frame()
        self.open_page(copies.url + "b/")
        self.assertSameFrame(self.frame(), start, "the other copy's game came to this one")
        self.open_page(copies.url + "a/")
        self.assertSameFrame(self.frame(), kept, "the game kept was lost")

    def test_two_tabs_keep_a_game_each_and_a_closed_one_leaves_its_game_to_the_next(self):
        def open_tab():
            tab = Tab(browser, server.url + GAME)
            self.addCleanup(lambda: tab.closed or tab.close())
            tab.closed = False
            self.assertTrue(tab.first_frame_shown(), "the new tab shows no frame")
            return tab

        self.open_page()
        fresh = self.frame()
        self.start_paused()
        game_a = self.settled_frame()
        b = open_tab()  # in front: the first tab is hidden, and saves its game
        self.assertTrue(browser.wait_until("document.visibilityState == 'hidden'"))
        self.assertSameFrame(self.frame(b), fresh, "a new tab took the open tab's game")
        self.start_paused(MORE, b)
        game_b = self.settled_frame(b)
        self.assertFalse(game_b == game_a, "the two games look alike: the test sees nothing")

        first = browser.send("Target.getTargetInfo")["targetInfo"]["targetId"]
        browser.send("Target.activateTarget", targetId=first)  # the second hidden: it saves
        self.assertTrue(b.wait_until("document.visibilityState == 'hidden'"))
        b.in_front()  # thrown away by the browser, and brought back
        b.navigate(server.url + GAME)
        self.assertTrue(b.first_frame_shown())
        self.assertSameFrame(self.frame(b), game_b, "the second tab came back with another game")
        browser.send("Target.activateTarget", targetId=first)
        self.open_page()
        self.assertSameFrame(self.frame(), game_a, "the first tab came back with another game")

        b.close()  # leaves its game to the next tab opened
        b.closed = True
        self.assertSameFrame(self.frame(open_tab()), game_b, "the closed tab's game was lost")
        self.assertSameFrame(self.frame(open_tab()), fresh, "the closed tab's game came back twice")

    def test_a_spoiled_record_starts_a_fresh_game_with_one_line(self):
        self.open_page()
        start = self.frame()
        browser.key("F2")
        record = bytearray(base64.b64decode(self.kept()))

        def spoiled(change):
            copy = bytearray(record)
            change(copy)
            return base64.b64encode(bytes(copy)).decode()

        cases = [
            ("another version", spoiled(lambda r: r.__setitem__(0, 2))),
            ("cut short", base64.b64encode(bytes(record[:100])).decode()),
            ("a well cell altered by hand", spoiled(lambda r: r.__setitem__(30, 3))),
            ("size 0", spoiled(lambda r: r.__setitem__(len(r) - 1, 0))),
            ("not a record at all", "Игра!"),
        ]
        for name, text in cases:
            with self.subTest(name):
                self.end_game()  # else the page would keep its own game as it goes
                browser.evaluate("localStorage.setItem(%s, %r)" % (KEY, text))
                self.open_page()
                self.assertSameFrame(self.frame(), start, "not a fresh game")
                lines = [line for line in self.console_lines() if "kept" in line]
                self.assertEqual(len(lines), 1, lines)
                self.assertIsNone(self.kept(), "the spoiled record stayed")

    def test_a_storage_that_fails_leaves_the_page_playing(self):
        cases = [
            ("disabled", "Object.defineProperty(window, 'localStorage', {get() {"
                         " throw new DOMException('Access is denied', 'SecurityError'); }});"),
            ("full", "Storage.prototype.setItem = function () {"
                     " throw new DOMException('The quota has been exceeded', 'QuotaExceededError'); };"),
        ]
        for name, fault in cases:
            with self.subTest(name):
                script = browser.send("Page.addScriptToEvaluateOnNewDocument",
                                      source=fault)["identifier"]
                try:
                    self.open_page()
                    browser.key("F2")
                    browser.key("F3")
                    other = browser.send("Target.createTarget", url="about:blank")["targetId"]
                    try:
                        self.assertTrue(
                            browser.wait_until("document.visibilityState == 'hidden'"))
                    finally:
                        browser.send("Target.closeTarget", targetId=other)
                    self.assertTrue(browser.wait_until("document.visibilityState == 'visible'"))
                    before = self.cells(self.settled_frame())
                    self.assertEqual(len(before), 4)
                    self.play(["ArrowDown"] * 3)
                    self.assertEqual(self.cells(self.settled_frame()),
                                     {(c, r + 3) for c, r in before})
                    self.assertEqual(browser.evaluate("Module.falvikErrors"), [])
                    lines = [line for line in self.console_lines() if "kept" in line]
                    self.assertEqual(len(lines), 1, lines)
                finally:
                    browser.send("Page.removeScriptToEvaluateOnNewDocument", identifier=script)


if __name__ == "__main__":
    unittest.main()
