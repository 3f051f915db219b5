#include "platform/backends/web/page_store.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "platform/backends/web/window.h"

namespace falvik {
namespace {

// The longest state read back: a kept game is a few hundred bytes, and
// anything longer is refused whole by the game as it stands.
constexpr int LongestSavedState = 4096;

// clang-format off
// The page's storage, as base64 text under the key of the page's folder
// (Module.falvikStore, made by OpenTheStore). A storage that fails is
// reported once a page: one that throws on every hide would otherwise fill
// the console.
EM_JS(void, StoreSavedState, (const std::uint8_t* bytes, int size), {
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
EM_JS(int, ReadSavedState, (std::uint8_t* buffer, int capacity), {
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

// The page's storage: each tab of the page keeps its own game, under the
// key of the page's folder and the tab's own name, which the tab's session
// storage keeps across its reloads, and across the browser throwing the tab
// away and bringing it back; two copies of the page on one host keep theirs
// apart by their folders. A tab that closes (or leaves the page) leaves its
// game under the folder's key alone, for the next tab that opens with no game
// of its own: the player's game comes back once, in one tab (this is also
// where a page of an earlier version kept its game). Without session storage
// the folder's key is the tab's. The store listens for the page's end after
// the page's life does (page_life.h): the game is saved first, then left.
EM_JS(void, OpenTheStore, (), {
    const folder = 'falvik-game:' + location.pathname.slice(0, location.pathname.lastIndexOf('/') + 1);
    const store = Module.falvikStore = {
        key: folder,
        left: folder,
        failed: false,
        fail: function (line) {
            if (!this.failed) {
                this.failed = true;
                console.warn(line);
            }
        },
    };
    try {
        let tab = sessionStorage.getItem('falvik-tab');
        if (tab === null) {
            tab = Date.now().toString(36) + Math.random().toString(36).slice(2);
            sessionStorage.setItem('falvik-tab', tab);
        }
        store.key = folder + '#' + tab;
    } catch (error) {
        return; // one game for the folder, as the storage allows
    }
    function move(from, to) {
        try {
            const game = localStorage.getItem(from);
            if (game !== null) {
                localStorage.setItem(to, game);
                localStorage.removeItem(from);
            }
        } catch (error) {
            // the reads and writes of the game say so
        }
    }
    try {
        if (localStorage.getItem(store.key) === null) {
            move(store.left, store.key); // a tab with no game: the one left, if any
        }
    } catch (error) {
        // the reads and writes of the game say so
    }
    addEventListener('pagehide', function (event) {
        if (!event.persisted) {
            move(store.key, store.left);
        }
    });
});
// clang-format on

} // namespace

void OpenPageStore() {
    OpenTheStore();
}

void WebBackend::SaveState(const std::vector<std::uint8_t>& state) {
    StoreSavedState(state.data(), static_cast<int>(state.size()));
}

std::vector<std::uint8_t> WebBackend::LoadState() {
    std::vector<std::uint8_t> state(LongestSavedState);
    state.resize(ReadSavedState(state.data(), LongestSavedState));
    return state;
}

} // namespace falvik
