#include "platform/backends/web/page_store.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "platform/app/application.h"
#include "platform/backends/web/window.h"

namespace falvik {
namespace {

// The longest state read back: a kept game is a few hundred bytes, and
// anything longer is refused whole by the game as it stands.
constexpr int LongestKeptState = 4096;

// clang-format off
// The page's storage, as base64 text under the key of the page's folder
// (Module.falvikStore, made by ListenToThePageEnd). A storage that fails is
// reported once a page: one that throws on every hide would otherwise fill
// the console.
EM_JS(void, StoreKeptState, (const std::uint8_t* bytes, int size), {
    const store = Module.falvikStore;
    try {
        if (size === 0) {
            localStorage.removeItem(store.key);
            return;
        }
        let text = "";
        for (let i = 0; i < size; ++i) text += String.fromCharCode(HEAPU8[bytes + i]);
        localStorage.setItem(store.key, btoa(text));
    } catch (error) {
        store.fail('The game cannot be kept for the next visit: ' + error.message);
    }
});

// Writes what the page kept into buffer and returns its size: 0 when
// nothing is kept or it cannot be read.
EM_JS(int, ReadKeptState, (std::uint8_t* buffer, int capacity), {
    const store = Module.falvikStore;
    let bytes = null;
    try {
        const text = localStorage.getItem(store.key);
        if (text === null) {
            return 0;
        }
        bytes = atob(text);
    } catch (error) {
        store.fail('No game kept from the last visit can be read: ' + error.message);
        try {
            localStorage.removeItem(store.key); // not base64: never readable
        } catch (ignored) {
        }
        return 0;
    }
    const size = Math.min(bytes.length, capacity);
    for (let i = 0; i < size; ++i) HEAPU8[buffer + i] = bytes.charCodeAt(i);
    return size;
});

// Hidden (the player went to another tab or app, or locked the screen),
// frozen (the browser stopped the page's tasks) or left (closed, reloaded,
// navigated away): after each, the page may never run again.
//
// Chromium, Firefox and WebKit all hide a page as they unload it, just after
// its pagehide, so there the visibility change alone would keep the game:
// pagehide keeps it in a browser that leaves a page without hiding it, as
// browsers did before hiding it on unload was the rule. freeze is Chromium's
// alone, and Chromium freezes only a page it has hidden, so no test can tell
// its listener from the visibility change; it stays because a frozen page
// may be thrown away with no event after it, and a page frozen while shown
// would lose its game without it.
EM_JS(void, ListenToThePageEnd, (bool on), {
    const store = Module.falvikStore || (Module.falvikStore = {
        key: 'falvik-game:' + location.pathname.slice(0, location.pathname.lastIndexOf('/') + 1),
        failed: false,
        fail: function (line) {
            if (!this.failed) {
                this.failed = true;
                console.warn(line);
            }
        },
        keep: function () { _falvik_web_keep_state(); },
        hidden: function () {
            if (document.visibilityState === 'hidden') _falvik_web_keep_state();
        },
    });
    const listen = on ? addEventListener : removeEventListener;
    listen.call(document, 'visibilitychange', store.hidden);
    listen.call(document, 'freeze', store.keep);
    listen.call(window, 'pagehide', store.keep);
});
// clang-format on

} // namespace

// The page may be thrown away (ListenToThePageEnd).
extern "C" EMSCRIPTEN_KEEPALIVE void falvik_web_keep_state() {
    Application.KeepState();
}

void ListenForThePageEnd(bool on) {
    ListenToThePageEnd(on);
}

void WebDesktop::KeepState(const std::vector<std::uint8_t>& state) {
    StoreKeptState(state.data(), static_cast<int>(state.size()));
}

std::vector<std::uint8_t> WebDesktop::KeptState() {
    std::vector<std::uint8_t> state(LongestKeptState);
    state.resize(ReadKeptState(state.data(), LongestKeptState));
    return state;
}

} // namespace falvik
