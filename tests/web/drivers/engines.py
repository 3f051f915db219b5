"""The browser engines the page is tested in, each behind the interface of
browser.py. A driver's modules are imported only when its engine is asked
for, so each engine needs only its own packages."""

ENGINES = ("chromium", "firefox", "webkit")


def start_browser(engine, **options):
    """A fresh browser of the engine (chromium, firefox or webkit)."""
    if engine == "chromium":
        from .devtools import Chromium
        return Chromium(**options)
    if engine == "firefox":
        from .bidi import Firefox
        return Firefox(**options)
    if engine == "webkit":
        from .webkit import WebKit
        return WebKit(**options)
    raise ValueError("no engine named %r; there are %s" % (engine, ", ".join(ENGINES)))
