"""PageTest, the base of the page's tests in one browser of the engine
FALVIK_BROWSER names (chromium, firefox or webkit; see drivers/engines.py):
the page opened afresh by each test, played by keys and the mouse, and read
back from its canvas. The test module starts the server and the browser its
tests share with start() in its setUpModule, and stops them with stop() in
its tearDownModule."""

import os
import unittest

from drivers.browser import Unsupported
from drivers.engines import start_browser

from .frame import Frame
from .page_server import serve_the_page_to, stop_both


def top_row(cells):
    return min(r for _, r in cells)


ENGINE = os.environ.get("FALVIK_BROWSER", "chromium")

# One server and one browser for all the steps: a browser's start is the
# slowest part of a step, and every step opens the page afresh.
server = browser = None


def start():
    global server, browser
    server, browser = serve_the_page_to(lambda: start_browser(ENGINE))


def stop():
    stop_both(server, browser)


class PageTest(unittest.TestCase):
    def setUp(self):
        self.browser, self.server = browser, server

    def unless_unsupported(self, step, *arguments, **options):
        """Performs a step, or skips the test where the engine's automation
        cannot perform it, saying why."""
        try:
            return step(*arguments, **options)
        except Unsupported as reason:
            self.skipTest(str(reason))

    def open_page(self, query=""):
        self.browser.forget_saved_game()
        self.browser.navigate(self.server.url + query)
        self.assertTrue(
            self.browser.first_frame_shown(),
            "no first frame: %s" % self.browser.evaluate("Module.falvikErrors"),
        )

    def frame(self, selector="canvas.form"):
        return Frame(*self.browser.canvas_pixels(selector))

    def shows(self, check, limit=3.0):
        return self.browser.shows(check, limit)

    def canvas_box(self, selector="canvas.form"):
        return self.browser.evaluate(
            "(() => { const r = document.querySelector(%r).getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()" % selector
        )

    def start_game(self):
        self.browser.key("F2")
        cells = set()

        def entered(frame):
            cells.clear()
            cells.update(frame.filled_cells())
            return len(cells) == 4 and top_row(cells) <= 3

        self.assertTrue(self.shows(entered))
        return set(cells)
