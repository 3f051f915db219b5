"""The page around the game, in headless Chromium: the game paused while the
page is hidden and the screen kept awake only while it is played; after Esc,
the page's notice and its button that plays again; no menu or translation
over the game; the page's icon, its service worker, playing offline and the
manifest that makes it installable; and a missing, corrupt or mismatched file
named in one line. One browser serves every test; the tests of the service
worker each serve their own copy of the page, on an origin of its own.

Environment (set by CTest): FALVIK_WEB_PAGE, the page's folder;
FALVIK_SERVE_WEB, the serving script.
"""

import json
import os
import shutil
import tempfile
import time
import unittest

from PIL import Image, ImageChops

from support import phone_test
from support.page_server import PageServer
from support.phone_checks import COMMANDS, PAD, inside
from support.phone_test import BACKGROUND, PHONE, PhoneTest


def setUpModule():
    global server, browser
    server, browser = phone_test.start()


def tearDownModule():
    phone_test.stop()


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


class AroundTheGameTest(PhoneTest):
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
