"""Stamps the game's script and WebAssembly, just linked, with one build
identity: a digest of both, written into the script in place of its
placeholder (the pre-js build_identity.js) and into the WebAssembly as the
custom section "falvik-build". The page compares the two before it starts the
game, so that a partial upload or a stale cache that pairs files of two builds
is said, not a blank page.

Usage: stamp_build.py SCRIPT WEBASSEMBLY
"""

import hashlib
import os
import sys

PLACEHOLDER = b"@FALVIK_BUILD@"
SECTION = b"falvik-build"


def leb128(number):
    """An unsigned number as WebAssembly encodes it."""
    encoded = bytearray()
    while True:
        byte = number & 0x7F
        number >>= 7
        encoded.append(byte | (0x80 if number else 0))
        if not number:
            return bytes(encoded)


def custom_section(name, payload):
    content = leb128(len(name)) + name + payload
    return b"\x00" + leb128(len(content)) + content


def main(script_path, wasm_path):
    with open(script_path, "rb") as file:
        script = file.read()
    with open(wasm_path, "rb") as file:
        wasm = file.read()
    if script.count(PLACEHOLDER) != 1:
        # Unstamped files would look up to date to the next build, which would
        # then ship a pair the page refuses: they go, and the next build links
        # them again.
        os.remove(script_path)
        os.remove(wasm_path)
        sys.exit("%s: no single %s to stamp" % (script_path, PLACEHOLDER.decode()))
    identity = hashlib.sha256(script + wasm).hexdigest()[:16].encode()
    with open(script_path, "wb") as file:
        file.write(script.replace(PLACEHOLDER, identity))
    with open(wasm_path, "wb") as file:
        file.write(wasm + custom_section(SECTION, identity))


if __name__ == "__main__":
    main(*sys.argv[1:])
