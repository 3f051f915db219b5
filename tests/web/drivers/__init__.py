"""The browser drivers: each opens one fresh browser of its engine and
offers the interface of browser.py; engines.py starts the one an engine
names."""
