"""The name of the page's offline cache, as the build makes it.

A new build of the page must name its worker's cache anew, or browsers keep
playing the old files: the rule that writes the worker (cmake/service_worker.cmake)
is built in a small project of its own, again after each file it keeps has
changed; and the built page's worker keeps every file of the page.

Environment (set by CTest): FALVIK_CMAKE, the cmake that built the tests;
FALVIK_WEB_PAGE, the built page's folder.
"""

import os
import re
import subprocess
import tempfile
import textwrap
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
VERSION = "9.8.7"
# Small stand-ins for the page's files, made by no target.
FILES = {"index.html": b"<p>page</p>", "falvik.js": b"var game;", "falvik.wasm": b"\0asm",
         "icon-32.png": b"\x89PNG"}


def kept_files(worker):
    """The files a worker's text keeps, and its cache's name."""
    files = re.search(r"const FILES = \[(.*)\];", worker).group(1)
    cache = re.search(r"const CACHE = '([^']*)';", worker).group(1)
    return re.findall(r"'([^']+)'", files), cache


class WorkerCacheTest(unittest.TestCase):
    def cmake(self, *arguments):
        subprocess.run([os.environ["FALVIK_CMAKE"], *arguments], check=True,
                       stdout=subprocess.DEVNULL, timeout=60)

    def test_a_change_of_any_kept_file_names_the_cache_anew(self):
        with tempfile.TemporaryDirectory(prefix="falvik-worker-") as folder:
            page = os.path.join(folder, "page")
            os.mkdir(page)
            for name, content in FILES.items():
                with open(os.path.join(page, name), "wb") as file:
                    file.write(content)
            with open(os.path.join(folder, "CMakeLists.txt"), "w") as file:
                file.write(textwrap.dedent("""\
                    cmake_minimum_required(VERSION 3.25)
                    project(worker NONE)
                    include(%s/cmake/service_worker.cmake)
                    falvik_service_worker(PAGE %s VERSION %s FILES %s)
                    add_custom_target(worker ALL DEPENDS %s/sw.js)
                    """ % (SOURCE, page, VERSION, " ".join(FILES), page)))
            build = os.path.join(folder, "build")
            self.cmake("-S", folder, "-B", build)
            worker = os.path.join(page, "sw.js")

            def built():
                self.cmake("--build", build)
                with open(worker) as file:
                    kept, cache = kept_files(file.read())
                self.assertEqual(kept, list(FILES))
                return cache

            names = [built()]
            for name in FILES:
                path = os.path.join(page, name)
                with open(path, "ab") as file:
                    file.write(b"\n")
                # Newer than the worker whatever the clock's resolution.
                later = os.stat(worker).st_mtime_ns + 1_000_000_000
                os.utime(path, ns=(later, later))
                names.append(built())
            self.assertEqual(len(set(names)), len(names), names)
            for name in names:
                self.assertRegex(name, "^falvik-%s-[0-9a-f]+$" % re.escape(VERSION))

    def test_the_built_pages_worker_keeps_every_file_of_the_page(self):
        page = os.environ["FALVIK_WEB_PAGE"]
        with open(os.path.join(page, "sw.js")) as file:
            kept, _ = kept_files(file.read())
        self.assertEqual(sorted(kept), sorted(set(os.listdir(page)) - {"sw.js"}))


if __name__ == "__main__":
    unittest.main()
