"""The browser build played in a real browser, as a player plays it.

The page is served on 127.0.0.1 by scripts/serve-web and opened in one
browser of the engine FALVIK_BROWSER names (chromium, firefox or webkit; see
drivers/engines.py), shared by all the steps. Keys and the mouse go through the
browser's own input pipeline; what the game shows is read back from its
canvas. The same scenario as the Linux and Wine end-to-end tests, and the
frames of a replay compared with the Linux build's pixel for pixel. A step
that the engine's automation cannot perform is skipped, with the reason.

Environment (set by CTest): FALVIK_BROWSER, the engine; FALVIK_WEB_PAGE, the
page's folder; FALVIK_SERVE_WEB, the serving script; FALVIK_LINUX_FRAMES, the
program that plays the same replay on the Linux build.
"""

import os
import re
import subprocess
import tempfile
import time
import unittest

from drivers.engines import start_browser
from support import page_test
from support.frame import Frame
from support.page_test import ENGINE, PageTest, top_row


def read_ppm(path):
    with open(path, "rb") as file:
        data = file.read()
    match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    width, height = int(match.group(1)), int(match.group(2))
    raw = data[match.end():]
    pixels = [(raw[i] << 16) | (raw[i + 1] << 8) | raw[i + 2] for i in range(0, len(raw), 3)]
    return Frame(width, height, pixels)


def setUpModule():
    page_test.start()


def tearDownModule():
    page_test.stop()


class StartTest(PageTest):
    def test_the_page_shows_a_stopped_game_centred_unblurred_with_its_title_and_icon(self):
        self.open_page()
        browser = self.browser
        self.assertEqual(browser.evaluate("document.title"), "Falvik")
        # The game draws its icon once its first frame is shown.
        self.assertTrue(browser.wait_until(
            "document.querySelector('link[rel=icon]').href.startsWith('data:image/png')"))
        left, top, width, height = self.canvas_box()
        self.assertEqual((width, height), (204, 282))
        desk_width, desk_height = browser.evaluate(
            "[document.getElementById('desk').clientWidth,"
            " document.getElementById('desk').clientHeight]"
        )
        self.assertEqual((left, top), ((desk_width - 204) // 2, (desk_height - 282) // 2))
        self.assertEqual(
            browser.evaluate("getComputedStyle(document.querySelector('canvas')).imageRendering"),
            "pixelated",
        )
        self.assertEqual(browser.evaluate(
            "performance.getEntriesByType('resource')"
            ".filter(e => e.name.endsWith('/falvik.wasm')).length"), 1, "downloaded once")
        frame = self.frame()
        self.assertEqual((frame.width, frame.height), (204, 282))
        for i in range(204):  # the title gradient's top row, exactly
            self.assertEqual(frame.pixel(i, 0), (i * 255 // 204) << 8, i)
        self.assertEqual(frame.filled_cells(), set())
        self.assertTrue(frame.preview_has_figure())
        # A stopped game ignores the arrows.
        browser.key("ArrowDown")
        browser.key("ArrowLeft")
        time.sleep(0.3)
        self.assertEqual(self.frame().filled_cells(), set())

    def test_without_script_the_page_says_it_needs_script(self):
        self.assertIn("Для игры нужен JavaScript",
                      self.browser.page_text_without_script(self.server.url))
        # Where script runs, the page does not say so.
        self.assertNotIn("JavaScript", self.browser.evaluate("document.body.innerText"))

    def test_without_webassembly_the_page_says_what_is_missing(self):
        self.unless_unsupported(self.browser.navigate_without_webassembly, self.server.url)
        self.assertIn("не хватает WebAssembly", self.browser.evaluate("document.body.innerText"))
        self.assertEqual(self.browser.evaluate("document.querySelectorAll('canvas').length"), 0)


class PlayTest(PageTest):
    def test_f2_starts_a_game_whose_figure_falls_with_the_ticks(self):
        self.open_page()
        entry = self.start_game()
        self.assertTrue(all(4 <= c <= 7 for c, _ in entry))
        top = top_row(entry)
        self.assertTrue(self.shows(lambda f: top_row(f.filled_cells()) == top + 1))
        self.assertTrue(self.shows(lambda f: top_row(f.filled_cells()) == top + 2))

    def test_arrows_move_and_f3_pauses_and_resumes(self):
        self.open_page()
        self.start_game()
        self.browser.key("F3")
        time.sleep(0.1)
        start = self.frame().filled_cells()
        self.browser.key("ArrowLeft")
        self.assertTrue(self.shows(lambda f: f.filled_cells() == {(c - 1, r) for c, r in start}))
        self.browser.key("ArrowRight")
        self.assertTrue(self.shows(lambda f: f.filled_cells() == start))
        self.browser.key("ArrowDown")
        self.assertTrue(self.shows(lambda f: f.filled_cells() == {(c, r + 1) for c, r in start}))
        time.sleep(1.5)
        self.assertEqual(self.frame().filled_cells(), {(c, r + 1) for c, r in start},
                         "nothing falls while paused")
        self.browser.key("F3")
        self.assertTrue(self.shows(lambda f: top_row(f.filled_cells()) == top_row(start) + 2))

    def test_a_screen_reader_hears_the_game_and_reads_its_help(self):
        self.open_page()
        said = "document.getElementById('said')"
        self.assertEqual(self.browser.evaluate(
            "[document.querySelector('canvas.form').getAttribute('role'),"
            " document.querySelector('canvas.form').getAttribute('aria-label'),"
            " %s.getAttribute('aria-live'), %s.textContent]" % (said, said)),
            ["img", "Игра Falvik", "polite", ""])
        self.start_game()
        self.assertTrue(self.browser.wait_until("%s.textContent === 'Новая игра.'" % said))
        self.browser.key("F3")
        self.assertTrue(self.browser.wait_until("%s.textContent === 'Пауза.'" % said))
        self.browser.key("F1")
        self.assertTrue(self.browser.wait_until("document.querySelector('canvas.message') !== null"))
        help_words = self.browser.evaluate(
            "document.querySelector('canvas.message').getAttribute('aria-label')")
        self.assertEqual(help_words.split("\n")[:2],
                         ["Стрелка вверх - перевернуть фигуру.",
                          "Остальные стрелки - перемещение фигуры."])

    def test_the_game_keys_keep_the_browser_from_acting_on_them(self):
        self.open_page()
        self.browser.evaluate(
            "window.keptFromBrowser = [];"
            "addEventListener('keydown', e => keptFromBrowser.push(e.code + ':' + e.defaultPrevented));"
        )
        for key in ("F1", "Escape", "F3", "F7", "ArrowDown"):
            self.browser.key_down(key)
            if key == "F1":  # the help message: closed again
                self.browser.key_up(key)
        # The others stay down: Esc would end the game as it is let go.
        self.assertEqual(
            self.browser.evaluate("keptFromBrowser"),
            ["F1:true", "Escape:true", "F3:true", "F7:true", "ArrowDown:true"],
        )

    def test_a_held_arrow_repeats(self):
        self.open_page()
        self.start_game()
        self.browser.key("F3")
        time.sleep(0.1)
        start = self.frame().filled_cells()
        self.browser.key_down("ArrowLeft")
        for _ in range(2):
            self.unless_unsupported(self.browser.key_down, "ArrowLeft", True)
        self.browser.key_up("ArrowLeft")
        self.assertTrue(self.shows(lambda f: f.filled_cells() == {(c - 3, r) for c, r in start}))

    def test_a_whole_game_is_played_to_its_end(self):
        self.open_page()
        self.start_game()
        scored = over = False
        for _ in range(150):
            self.browser.press("ArrowDown", 20)
            frame = self.frame()
            empty = not frame.filled_cells()
            scored = scored or not empty
            over = scored and empty
            if over:
                break
        self.assertTrue(over, "the game did not end")
        self.assertTrue(self.frame().preview_has_figure())
        time.sleep(1.5)  # a stopped game: nothing enters, the arrows are ignored
        self.browser.key("ArrowDown")
        self.assertEqual(self.frame().filled_cells(), set())
        self.start_game()

    def test_at_the_fastest_speed_the_game_falls_to_its_end_by_itself(self):
        # 1 ms ticks: the fall timer's short alarms, whichever the engine has.
        self.open_page()
        self.start_game()
        self.browser.press("F4", 10)
        self.assertTrue(self.shows(lambda f: not f.filled_cells(), 10), "the game did not end")
        self.assertEqual(self.browser.evaluate("Module.falvikErrors"), [])

    def test_esc_ends_the_game_and_the_page_says_how_to_start_again(self):
        self.open_page()
        self.start_game()
        self.browser.key("Escape")
        self.assertTrue(self.browser.wait_until("!document.getElementById('notice').hidden"))
        self.assertEqual(
            self.browser.evaluate("document.getElementById('notice').textContent"),
            "Игра закрыта.",
        )
        self.assertEqual(self.browser.evaluate("document.querySelectorAll('canvas').length"), 0)
        self.assertEqual(self.browser.evaluate("Module.falvikErrors"), [])


class WindowTest(PageTest):
    def test_help_is_a_modal_box_over_a_game_that_goes_on_falling(self):
        self.open_page()
        self.start_game()
        self.browser.key("F1")
        self.assertTrue(self.browser.wait_until("document.querySelector('canvas.message') !== null"))
        box = Frame(*self.browser.canvas_pixels("canvas.message"))
        self.assertEqual(box.pixel(0, 0), 0xF0F0F0)
        game_left, game_top, game_width, game_height = self.canvas_box()
        left, top, width, height = self.canvas_box("canvas.message")
        self.assertEqual(left, game_left + (game_width - width) // 2)
        self.assertEqual(top, game_top + (game_height - height) // 2)

        top_before = top_row(self.frame().filled_cells())
        self.assertTrue(self.shows(lambda f: top_row(f.filled_cells()) >= top_before + 2, 4),
                        "the figure stopped falling behind the message")
        cells = self.frame().filled_cells()
        self.browser.key("ArrowLeft")  # goes to the message, not the game
        time.sleep(0.3)
        self.assertEqual(min(c for c, _ in self.frame().filled_cells()), min(c for c, _ in cells))

        self.browser.key("Escape")  # closes the message; its release must not quit
        self.assertTrue(self.browser.wait_until("document.querySelector('canvas.message') === null"))
        time.sleep(0.3)
        self.assertTrue(self.browser.evaluate("document.getElementById('notice').hidden"))
        now = top_row(self.frame().filled_cells())
        self.assertTrue(self.shows(lambda f: top_row(f.filled_cells()) > now))

        # OK closes it too, clicked as a button: pressed and released on it.
        self.browser.key("F1")
        self.assertTrue(self.browser.wait_until("document.querySelector('canvas.message') !== null"))
        left, top, width, height = self.canvas_box("canvas.message")
        x, y = left + width / 2, top + height - 12 - 23 / 2
        self.browser.mouse("mousePressed", x, y, buttons=1)
        self.browser.mouse("mouseReleased", x, y)
        self.assertTrue(self.browser.wait_until("document.querySelector('canvas.message') === null"))

    def test_f8_and_f7_resize_keeping_the_corner_and_f8_stays_within_the_page(self):
        self.open_page()
        left, top, _, _ = self.canvas_box()
        self.browser.key("F8")
        self.assertTrue(self.browser.wait_until("document.querySelector('canvas').width == 304"))
        self.assertEqual(self.canvas_box(), [left, top, 304, 422])
        self.browser.key("F7")
        self.assertTrue(self.browser.wait_until("document.querySelector('canvas').width == 204"))
        self.assertEqual(self.canvas_box(), [left, top, 204, 282])
        for _ in range(12):
            self.browser.key("F8")
        time.sleep(0.3)
        desk = self.browser.evaluate(
            "[document.getElementById('desk').clientWidth,"
            " document.getElementById('desk').clientHeight]"
        )
        _, _, width, height = self.canvas_box()
        self.assertGreater(width, 204)
        self.assertLessEqual(width, desk[0])
        self.assertLessEqual(height, desk[1])

    def test_a_larger_window_without_the_memory_for_it_leaves_the_game_as_it_was(self):
        self.open_page()
        # The browser grows the game's memory no more, and what it has is
        # taken but for a little: enough for keys, not for larger pictures.
        self.browser.evaluate("""(() => {
            window.testGrow = WebAssembly.Memory.prototype.grow;
            WebAssembly.Memory.prototype.grow = function () { throw new RangeError('test'); };
            window.testTaken = [];
            for (let size = 1 << 20; size >= 4096; size >>= 1) {
                let block;
                while ((block = Module._malloc(size))) testTaken.push([block, size]);
            }
            for (const [block, size] of testTaken) if (size <= 32768) Module._free(block);
            testTaken = testTaken.filter(([, size]) => size > 32768);
        })()""")
        self.browser.key("F8")
        self.assertTrue(
            self.browser.wait_until(
                "Module.falvikErrors.includes('falvik: not enough memory for a larger window')"),
            "said: %s" % self.browser.evaluate("Module.falvikErrors"),
        )
        self.assertEqual(self.browser.evaluate("document.querySelector('canvas').width"), 204)
        self.assertTrue(self.browser.evaluate("document.getElementById('notice').hidden"))
        # Given its memory back, the game grows and plays.
        self.browser.evaluate("""(() => {
            for (const [block] of testTaken) Module._free(block);
            WebAssembly.Memory.prototype.grow = testGrow;
        })()""")
        self.browser.key("F8")
        self.assertTrue(self.browser.wait_until("document.querySelector('canvas').width == 304"))
        self.browser.key("F7")
        self.assertTrue(self.browser.wait_until("document.querySelector('canvas').width == 204"))
        self.start_game()

    def test_dragging_the_title_strip_moves_the_game(self):
        self.open_page()
        left, top, _, _ = self.canvas_box()

        def drag(from_y, dx, dy):
            self.browser.mouse("mouseMoved", left + 60, from_y)
            self.browser.mouse("mousePressed", left + 60, from_y, buttons=1)
            for step in range(1, 11):
                self.browser.mouse("mouseMoved", left + 60 + dx * step / 10,
                                   from_y + dy * step / 10, buttons=1)
            self.browser.mouse("mouseReleased", left + 60 + dx, from_y + dy)
            time.sleep(0.2)

        drag(top + 30, 80, 40)  # below the strip: nothing moves
        self.assertEqual(self.canvas_box()[:2], [left, top])
        drag(top + 29, 80, 40)
        self.assertEqual(self.canvas_box()[:2], [left + 80, top + 40])


class TouchButtonsTest(PageTest):
    def test_on_a_touch_screen_buttons_beside_the_game_give_its_commands(self):
        # A browser of its own: a touch screen is the device's, from the start.
        browser = self.unless_unsupported(start_browser, ENGINE, touch=True)
        self.browser = browser
        try:
            self.open_page()
            self.assertTrue(browser.evaluate("matchMedia('(pointer: coarse)').matches"))
            game = self.canvas_box()
            buttons = browser.evaluate(
                "[...document.querySelectorAll('#touch button')].map(b => {"
                " const r = b.getBoundingClientRect();"
                " return [b.getAttribute('aria-label'), r.left + r.width / 2, r.top + r.height / 2,"
                " [r.left, r.top, r.right, r.bottom]]; })"
            )
            self.assertEqual(
                sorted(b[0] for b in buttons),
                sorted(["Влево", "Повернуть", "Вправо", "Вниз", "Помощь", "Новая игра", "Пауза",
                        "Быстрее", "Меньше", "Больше"]),  # no «Выход»: a stray touch never ends a game
            )
            left, top, width, height = game
            for _, _, _, (b_left, b_top, b_right, b_bottom) in buttons:  # none over the game
                self.assertTrue(b_right <= left or b_left >= left + width
                                or b_bottom <= top or b_top >= top + height)
            where = {label: (x, y) for label, x, y, _ in buttons}

            def tap(label, hold=0.0):
                browser.touch("touchStart", *where[label])
                time.sleep(hold)
                browser.touch("touchEnd", *where[label])

            # The game starts as large as the screen holds; «Меньше» brings
            # it to size 1, where the frame is read.
            for _ in range(8):
                if self.frame().width == 204:
                    break
                tap("Меньше")
                time.sleep(0.1)
            self.assertEqual(self.frame().width, 204)
            tap("Новая игра")
            self.assertTrue(self.shows(lambda f: len(f.filled_cells()) == 4))
            tap("Пауза")  # paused
            time.sleep(0.1)
            start = self.frame().filled_cells()
            tap("Влево")
            self.assertTrue(
                self.shows(lambda f: f.filled_cells() == {(c - 1, r) for c, r in start}))
            tap("Вправо", hold=0.8)  # held: repeats until the wall
            self.assertTrue(self.shows(lambda f: max(c for c, _ in f.filled_cells()) == 9))
        finally:
            browser.close()


# The replay both builds play: a game started and paused, figures moved,
# turned and dropped until several have landed and scored, the speed raised,
# then the size doubled. A frame is compared after "shot".
REPLAY = (
    ["F2", "F3", "ArrowLeft", "ArrowLeft", "ArrowUp"] + ["ArrowDown"] * 22
    + ["ArrowRight", "ArrowRight", "ArrowRight", "ArrowUp", "ArrowUp"] + ["ArrowDown"] * 22
    + ["ArrowLeft"] * 5 + ["ArrowDown"] * 22 + ["ArrowRight"] * 4 + ["ArrowDown"] * 22
    + ["F4", "F4", "F4", "shot", "F8", "F8", "shot"]
)
X_KEY_NAMES = {"ArrowLeft": "Left", "ArrowRight": "Right", "ArrowUp": "Up",
               "ArrowDown": "Down", "F2": "F2", "F3": "F3", "F4": "F4", "F8": "F8",
               "shot": "shot"}
SEED = "20261216"


class FrameEqualityTest(PageTest):
    def test_the_canvas_equals_the_linux_frames_at_sizes_1_and_2(self):
        with tempfile.TemporaryDirectory(prefix="falvik-linux-frames-") as directory:
            subprocess.run(
                [os.environ["FALVIK_LINUX_FRAMES"], SEED, directory]
                + [X_KEY_NAMES[k] for k in REPLAY],
                check=True,
                timeout=120,
            )
            linux = [read_ppm(os.path.join(directory, "frame-%d.ppm" % n)) for n in (1, 2)]

        self.open_page("?seed=" + SEED)
        browser = []
        for key in REPLAY:
            if key == "shot":  # once the keys before it are drawn
                self.assertTrue(self.browser.frames_painted())
                browser.append(self.frame())
            else:
                self.browser.key(key)
        for size, (page, desktop) in enumerate(zip(browser, linux), start=1):
            self.assertEqual((page.width, page.height), (desktop.width, desktop.height), size)
            differing = [i for i, (a, b) in enumerate(zip(page.pixels, desktop.pixels)) if a != b]
            self.assertEqual(
                differing[:10], [],
                "size %d: %d pixels differ, the first at %s" % (
                    size, len(differing),
                    [(i % page.width, i // page.width) for i in differing[:5]]),
            )
        # The replay really played: pieces landed and the panel shows the speed.
        self.assertGreater(len(browser[0].filled_cells()), 8)
        self.assertEqual((browser[1].width, browser[1].height), (404, 562))


class ScaledDesktopTest(PageTest):
    # A desktop browser scaled with a mouse: its scale is the ratio of pixels,
    # the game's pixels are the screen's, and it keeps its size (204 CSS px
    # at 100 %). The ratio, the game's size in pixels, and the keys that
    # make that size on the Linux build at 96 dpi.
    CASES = [(1.5, (304, 422), ["F8"]), (2, (404, 562), ["F8", "F8"])]

    def test_the_game_draws_itself_at_the_ratio_pixel_for_pixel(self):
        for ratio, size, keys in self.CASES:
            with self.subTest(ratio=ratio):
                with tempfile.TemporaryDirectory(prefix="falvik-linux-frames-") as directory:
                    subprocess.run([os.environ["FALVIK_LINUX_FRAMES"], SEED, directory]
                                   + keys + ["shot"], check=True, timeout=120)
                    linux = read_ppm(os.path.join(directory, "frame-1.ppm"))
                self.unless_unsupported(self.browser.set_ratio, ratio)
                self.addCleanup(self.browser.set_ratio, None)
                self.open_page("?seed=" + SEED)
                self.assertEqual(self.browser.evaluate(
                    "[devicePixelRatio, matchMedia('(pointer: coarse)').matches]"), [ratio, False])
                _, _, width, height = self.canvas_box()
                self.assertAlmostEqual(width, size[0] / ratio, delta=1 / 32)
                self.assertAlmostEqual(height, size[1] / ratio, delta=1 / 32)
                self.assertLessEqual(abs(width - 204), 2, "the size it has at 100 %")
                page = self.frame()
                self.assertEqual((page.width, page.height), (linux.width, linux.height))
                self.assertEqual((page.width, page.height), size)
                differing = [i for i, (a, b) in enumerate(zip(page.pixels, linux.pixels))
                             if a != b]
                self.assertEqual(differing[:10], [], "%d pixels differ" % len(differing))

if __name__ == "__main__":
    unittest.main()
