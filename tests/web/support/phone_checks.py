"""What the page must be on a phone or a tablet, whatever the engine: the
touch controls and the game read from a browser of drivers/browser.py, and
the checks every engine's phone tests share."""

import json
import math

# No «Выход»: a phone closes a page its own way, and a stray touch never
# ends a game.
COMMANDS = ["Новая игра", "Пауза", "Быстрее", "Помощь", "Меньше", "Больше"]
PAD = ["Повернуть", "Влево", "Вниз", "Вправо"]

# The sizes real phones and tablets have, in CSS pixels, and their
# device-pixel ratios.
PHONES = [(280, 653, 3), (320, 568, 2), (360, 640, 3), (360, 800, 3), (375, 667, 2),
          (390, 844, 3), (412, 915, 2.625), (430, 932, 3), (768, 1024, 2),
          (820, 1180, 2), (1024, 1366, 2)]

# Small screens: a phone in split screen, or a small one, turned; phones with
# their text and page zoomed to 130 % and 200 % (a smaller CSS viewport at a
# higher ratio): 180 x 320 and 320 x 180 are a 360 x 640 phone at 200 %,
# 195 x 422 and 649 x 300 a 390 x 844 one at 200 % and 130 %. With each, the
# least the game gets of its smallest size: all of it where the screen holds
# it, else all the width or the height there is (320 x 180, 195 x 422), and
# on 180 x 320 what the controls leave at their smallest in three rows.
SMALL = [(180, 320, 6, 0.69), (320, 180, 6, 180 / 282), (195, 422, 6, 195 / 204),
         (400, 360, 3, 1), (480, 320, 2, 1), (450, 412, 2.625, 1), (649, 300, 3.9, 1)]

# The least size of a control, CSS pixels: 44 as on every phone, 36 where
# even that would leave the game less than its smallest size.
THUMB, SMALLEST_CONTROL = 44, 36


def inside(inner, outer):
    return (inner[0] >= outer[0] and inner[1] >= outer[1]
            and inner[2] <= outer[2] and inner[3] <= outer[3])


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def box(browser, selector="canvas.form"):
    """An element's box on the page in CSS pixels: left, top, right, bottom."""
    return browser.evaluate(
        "(() => { const r = document.querySelector(%s).getBoundingClientRect();"
        " return [r.left, r.top, r.right, r.bottom]; })()" % json.dumps(selector))


def buttons(browser):
    """The visible touch buttons: label, aria-label and box."""
    return browser.evaluate(
        "[...document.querySelectorAll('#touch button')].filter(b => b.offsetParent)"
        ".map(b => { const r = b.getBoundingClientRect();"
        " return [b.textContent, b.getAttribute('aria-label'),"
        " [r.left, r.top, r.right, r.bottom]]; })")


def check_every_control_fits(test, browser, width, height, ratio, least=THUMB):
    """On a touch screen of width x height CSS pixels and this device-pixel
    ratio, the page just opened: every control whole on the screen with its
    label inside its border, at least least x least, the page never scrolling
    sideways, the game whole and clear of them; wherever its smallest size
    fits, the game in whole screen pixels and as large as fits."""
    labels = browser.evaluate(
        "[...document.querySelectorAll('#touch button')]"
        ".filter(b => b.offsetParent).map(b => [b.getAttribute('aria-label'),"
        " b.scrollWidth <= b.clientWidth && b.scrollHeight <= b.clientHeight])")
    test.assertEqual(sorted(l for l, _ in labels), sorted(PAD + COMMANDS))
    test.assertEqual([l for l, fits in labels if not fits], [], "labels past their borders")
    test.assertLessEqual(browser.evaluate("document.documentElement.scrollWidth"), width,
                         "the page scrolls sideways")
    game = box(browser)
    for _, label, place in buttons(browser):
        test.assertTrue(inside(place, (0, 0, width, height)), (label, place))
        test.assertGreaterEqual(place[2] - place[0], least, label)
        test.assertGreaterEqual(place[3] - place[1], least, label)
        test.assertFalse(overlap(game, place), label)
    area = box(browser, "#usable-area")
    test.assertTrue(inside(game, area), (game, area))
    # Size 1 (204 x 282) fits: its pixels are whole screen pixels, and the
    # next size, half a step larger (100 x 140 game pixels more), does not
    # fit. Only where size 1 does not fit may the game be shrunk.
    pixel = max(1, math.floor(ratio)) / ratio
    if 204 * pixel <= area[2] - area[0] and 282 * pixel <= area[3] - area[1]:
        canvas_width = browser.evaluate("document.querySelector('canvas.form').width")
        test.assertAlmostEqual(game[2] - game[0], canvas_width * pixel, delta=1 / 32)
        test.assertFalse(
            (game[2] - game[0]) + 100 * pixel <= area[2] - area[0]
            and (game[3] - game[1]) + 140 * pixel <= area[3] - area[1],
            "the game could be larger: %s in %s" % (game, area))


def check_the_help_fits(test, browser, width, height, ratio):
    """The same screen with the help open: the help whole on it, its letters
    (12 game pixels) at least 9 CSS pixels high unless it is as large as the
    screen lets it be, and over the controls only where beside them they
    would be smaller; the legend of the fingers whole on the screen, nothing
    of it cut (scrolled where it fits nowhere), its letters at least 9 CSS pixels, over neither the help, the
    game nor a control that is shown."""
    pixel = max(1, math.floor(ratio)) / ratio
    screen = (0, 0, width, height)
    help, game, area = box(browser, "canvas.message"), box(browser), box(browser, "#usable-area")
    size = browser.evaluate("(c => [c.width, c.height])(document.querySelector('canvas.message'))")
    test.assertTrue(inside(help, screen), help)
    letters = 12 * (help[2] - help[0]) / size[0]
    if letters < 9 - 1e-6:
        test.assertTrue(help[2] - help[0] >= width - 2 * pixel or help[3] - help[1] >= height - 2 * pixel,
                        "the help shrunk to letters of %.1f px: %s" % (letters, help))
    controls = buttons(browser)
    if any(overlap(help, place) for _, _, place in controls):
        beside = min((area[2] - area[0]) / size[0], (area[3] - area[1]) / size[1]) / pixel
        test.assertLess(min(1, beside), min(1, 9 / (12 * pixel)),
                        "the help over the controls where it was readable beside them")
    legend = box(browser, "#legend")
    test.assertTrue(inside(legend, screen), legend)
    # All of it shown, or, where it fits nowhere, scrolled by a finger.
    test.assertTrue(browser.evaluate(
        "(l => l.scrollWidth <= l.clientWidth && (l.scrollHeight <= l.clientHeight"
        " || getComputedStyle(l).overflowY == 'auto'"
        " && getComputedStyle(l).pointerEvents == 'auto'))"
        "(document.getElementById('legend'))"), "the legend is cut")
    test.assertGreaterEqual(browser.evaluate(
        "parseFloat(getComputedStyle(document.getElementById('legend')).fontSize)"), 9)
    test.assertFalse(overlap(legend, help), (legend, help))
    test.assertFalse(overlap(legend, game), (legend, game))
    shown = browser.evaluate(
        "[...document.querySelectorAll('#touch button')].filter(b => b.offsetParent)"
        ".map(b => getComputedStyle(b).visibility == 'visible')")
    for (_, label, place), seen in zip(controls, shown):
        test.assertFalse(seen and overlap(legend, place), "the legend over %s" % label)
