"""The browser build on phones and tablets, in headless Firefox.

One Firefox, started as a touch screen (a coarse pointer, touch events), is
given each screen's size and device-pixel ratio through WebDriver BiDi; the
page is checked as test_phone.py checks it in Chromium
(support/phone_checks.py), on a few of its screens.

Environment (set by CTest): FALVIK_WEB_PAGE, the page's folder;
FALVIK_SERVE_WEB, the serving script.
"""

import unittest

from drivers.bidi import Firefox
from support.page_server import serve_the_page_to, stop_both
from support.phone_checks import PHONES, check_every_control_fits

# A folded phone, the most common Android size and a tablet.
SCREENS = [phone for phone in PHONES if phone[:2] in ((280, 653), (360, 800), (820, 1180))]


def setUpModule():
    global server, browser
    server, browser = serve_the_page_to(lambda: Firefox(touch=True))


def tearDownModule():
    stop_both(server, browser)


class EveryPhoneTest(unittest.TestCase):
    def test_every_control_fits_a_few_phones_standing_and_lying(self):
        self.assertEqual(len(SCREENS), 3)
        for width, height, ratio in SCREENS:
            for w, h in ((width, height), (height, width)):
                with self.subTest("%d x %d" % (w, h)):
                    browser.send("browsingContext.setViewport", context=browser.context,
                                 viewport={"width": w, "height": h}, devicePixelRatio=ratio)
                    browser.forget_saved_game()
                    browser.navigate(server.url)
                    self.assertTrue(browser.first_frame_shown(),
                                    browser.evaluate("document.body.innerText"))
                    self.assertEqual(browser.evaluate(
                        "[innerWidth, innerHeight, devicePixelRatio,"
                        " matchMedia('(pointer: coarse)').matches]"), [w, h, ratio, True],
                        "not the touch screen asked for")
                    check_every_control_fits(self, browser, w, h, ratio)


if __name__ == "__main__":
    unittest.main()
