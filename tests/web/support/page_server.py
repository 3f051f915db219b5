"""scripts/serve-web on a free port of 127.0.0.1 for a folder: the one page
server of the browser tests and bench/web."""

import os
import re
import subprocess
import tempfile


class PageServer:
    """The serving script for a folder, stopped by stop(); its address in
    url, and the paths it was asked for, from its log."""

    def __init__(self, script, folder):
        self._log = tempfile.TemporaryFile(mode="w+")
        self._process = subprocess.Popen(
            [script, "0", folder],
            stdout=subprocess.PIPE,
            stderr=self._log,
            text=True,
        )
        line = self._process.stdout.readline()
        match = re.search(r"(http://127\.0\.0\.1:\d+/)", line)
        if match is None:
            self.stop()
            raise RuntimeError("serve-web printed no address: %r" % line)
        self.url = match.group(1)

    def requested(self):
        self._log.seek(0)
        return re.findall(r'"GET (\S+) HTTP', self._log.read())

    def stop(self):
        if self._process.poll() is None:
            self._process.terminate()
            self._process.wait(timeout=10)
        self._process.stdout.close()
        self._log.close()


def serve_the_page_to(start_browser):
    """The page's folder served (FALVIK_WEB_PAGE, by FALVIK_SERVE_WEB, as
    CTest sets them) and a browser started by start_browser(): a test
    module's server and browser. The server stops again if the browser
    cannot start."""
    server = PageServer(os.environ["FALVIK_SERVE_WEB"], os.environ["FALVIK_WEB_PAGE"])
    try:
        return server, start_browser()
    except BaseException:
        server.stop()
        raise


def stop_both(server, browser):
    """Closes the browser and stops the server, even when closing fails."""
    try:
        browser.close()
    finally:
        server.stop()
