"""A gamepad in the browser build, in headless Chromium.

A scripted pad takes the place of the Gamepad API before the page's own
script runs (Page.addScriptToEvaluateOnNewDocument): the test connects it,
plays with its buttons and stick, and disconnects it; it counts how often the
page reads the pads, which it must not do while none is connected, and notes
when the page began to listen for them: not before its first frame.

Environment (set by CTest): FALVIK_WEB_PAGE, the page's folder;
FALVIK_SERVE_WEB, the serving script.
"""

import unittest

from drivers.devtools import Chromium
from support.frame import Frame
from support.page_server import serve_the_page_to, stop_both

# A pad of the standard mapping (or another, as the test makes it), connected
# and disconnected by the test; navigator.getGamepads counts its calls.
SCRIPTED_PAD = """(() => {
    const pad = {index: 0, id: 'scripted pad', mapping: 'standard', connected: true,
                 timestamp: 0, axes: [0, 0, 0, 0],
                 buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
    let connected = false;
    function announce(type) {
        const event = new Event(type);
        Object.defineProperty(event, 'gamepad', {value: pad});
        dispatchEvent(event);
    }
    window.scriptedPad = {
        reads: 0,
        listened: null,
        connect() { connected = true; announce('gamepadconnected'); },
        disconnect() { connected = false; announce('gamepaddisconnected'); },
        button(number, down) { pad.buttons[number] = {pressed: down, value: down ? 1 : 0}; },
        axis(number, value) { pad.axes[number] = value; },
        // Another kind of pad, before it is connected.
        become(mapping, buttons, axes) {
            pad.mapping = mapping;
            pad.buttons = Array.from({length: buttons}, () => ({pressed: false, value: 0}));
            pad.axes = Array.from({length: axes}, () => 0);
        },
    };
    // Whether the page listened for pads before or after its first frame.
    const add = window.addEventListener;
    window.addEventListener = function (type) {
        if (type === 'gamepadconnected') {
            window.scriptedPad.listened =
                window.Module && Module.falvikFirstFrame !== undefined ? 'after' : 'before';
        }
        return add.apply(this, arguments);
    };
    navigator.getGamepads = function () {
        window.scriptedPad.reads += 1;
        return [connected ? pad : null, null, null, null];
    };
})();"""

# The standard mapping's button numbers.
SOUTH, START, DPAD_LEFT = 0, 9, 14

server = browser = None


def chromium_with_a_scripted_pad():
    chromium = Chromium()
    chromium.send("Page.addScriptToEvaluateOnNewDocument", source=SCRIPTED_PAD)
    return chromium


def setUpModule():
    global server, browser
    server, browser = serve_the_page_to(chromium_with_a_scripted_pad)


def tearDownModule():
    stop_both(server, browser)


class GamepadTest(unittest.TestCase):
    def frame(self):
        return Frame(*browser.canvas_pixels("canvas.form"))

    def shows(self, check, limit=3.0):
        return browser.shows(check, limit)

    def reads_over_frames(self, count=10):
        """How often the page read the pads over the next animation frames."""
        return browser.evaluate(
            "(async () => { const before = scriptedPad.reads;"
            " for (let i = 0; i < %d; ++i) await new Promise(requestAnimationFrame);"
            " return scriptedPad.reads - before; })()" % count,
            await_promise=True,
        )

    def tap(self, number):
        browser.evaluate("scriptedPad.button(%d, true)" % number)
        self.assertGreater(self.reads_over_frames(2), 0)
        browser.evaluate("scriptedPad.button(%d, false)" % number)
        self.assertGreater(self.reads_over_frames(2), 0)

    def test_a_pad_connected_plays_and_one_disconnected_is_no_longer_read(self):
        browser.navigate(server.url + "?seed=7")  # its first figure turns into other cells
        self.assertTrue(browser.first_frame_shown())
        self.assertEqual(self.reads_over_frames(), 0, "pads read with none connected")
        self.assertEqual(browser.evaluate("scriptedPad.listened"), "after",
                         "pads listened for before the first frame, which waits for it")

        browser.evaluate("scriptedPad.connect()")
        self.tap(START)  # no game yet: a new one
        self.assertTrue(self.shows(lambda f: len(f.filled_cells()) == 4))
        self.tap(START)  # pauses it: the moves below are the pad's alone
        start = self.frame().filled_cells()
        self.tap(DPAD_LEFT)
        self.assertTrue(self.shows(lambda f: f.filled_cells() == {(c - 1, r) for c, r in start}))
        browser.evaluate("scriptedPad.axis(0, 1)")  # pushed right and let go
        self.assertGreater(self.reads_over_frames(2), 0)
        browser.evaluate("scriptedPad.axis(0, 0)")
        self.assertTrue(self.shows(lambda f: f.filled_cells() == start))
        self.tap(SOUTH)  # turns
        self.assertTrue(
            self.shows(lambda f: len(f.filled_cells()) == 4 and f.filled_cells() != start)
        )

        browser.evaluate("scriptedPad.disconnect()")
        self.assertEqual(self.reads_over_frames(), 0, "pads read after the last one went")

    def test_a_pad_unplugged_while_holding_left_lets_it_go(self):
        browser.navigate(server.url + "?seed=7")
        self.assertTrue(browser.first_frame_shown())
        browser.evaluate("scriptedPad.connect()")
        self.tap(START)  # a new game
        self.assertTrue(self.shows(lambda f: len(f.filled_cells()) == 4))
        self.tap(START)  # paused: the figure moves only as the pad says
        start = self.frame().filled_cells()
        # ← held, and the pad pulled out as soon as the page has read it,
        # long before the held arrow would repeat.
        browser.evaluate("(async () => { const before = scriptedPad.reads;"
                         " scriptedPad.button(%d, true);"
                         " while (scriptedPad.reads === before)"
                         " await new Promise(requestAnimationFrame);"
                         " scriptedPad.disconnect(); })()" % DPAD_LEFT, await_promise=True)
        # Resumed, the figure falls two rows by the game's own clock, in
        # which a held ← would have repeated many times: it stays one column
        # left of where it began.
        browser.key("F3")
        self.assertTrue(self.shows(
            lambda f: f.filled_cells() == {(c - 1, r + 2) for c, r in start}, 5),
            self.frame().filled_cells())

    def test_a_pad_without_the_standard_mapping_plays_in_the_usual_layout(self):
        # As Firefox reports many pads: twelve buttons, the d-pad on axes 6/7.
        browser.navigate(server.url + "?seed=7")
        self.assertTrue(browser.first_frame_shown())
        browser.evaluate("scriptedPad.become('', 12, 8); scriptedPad.connect()")
        self.tap(START)  # no game yet: a new one
        self.assertTrue(self.shows(lambda f: len(f.filled_cells()) == 4))
        self.tap(START)  # paused
        start = self.frame().filled_cells()
        browser.evaluate("scriptedPad.axis(6, -1)")  # the d-pad's left, held a moment
        self.assertGreater(self.reads_over_frames(2), 0)
        browser.evaluate("scriptedPad.axis(6, 0)")
        self.assertTrue(self.shows(lambda f: f.filled_cells() == {(c - 1, r) for c, r in start}))
        self.tap(SOUTH)  # turns
        self.assertTrue(self.shows(
            lambda f: len(f.filled_cells()) == 4
            and f.filled_cells() != {(c - 1, r) for c, r in start}))
        browser.evaluate("scriptedPad.disconnect()")
        self.assertEqual(self.reads_over_frames(), 0)

    def test_a_pad_that_cannot_be_read_is_said_once_and_the_line_goes(self):
        browser.navigate(server.url)
        self.assertTrue(browser.first_frame_shown())
        notice = "document.getElementById('pad-notice')"
        self.assertTrue(browser.evaluate(notice + ".hidden"))
        browser.evaluate("scriptedPad.become('', 2, 0); scriptedPad.connect()")
        self.assertTrue(browser.wait_until("!%s.hidden" % notice))
        self.assertEqual(browser.evaluate(notice + ".textContent"),
                         "Этот геймпад не читается: играйте клавишами или касаниями.")
        self.assertEqual(self.reads_over_frames(), 0, "a pad it cannot read is read")
        self.assertTrue(browser.wait_until("%s.hidden" % notice, 10))
        browser.evaluate("scriptedPad.disconnect(); scriptedPad.connect()")  # again
        self.assertEqual(self.reads_over_frames(), 0)
        self.assertTrue(browser.evaluate(notice + ".hidden"), "said twice")


if __name__ == "__main__":
    unittest.main()
