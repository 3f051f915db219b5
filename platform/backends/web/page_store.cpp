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

// The page's storage under the key of its folder: two copies of the page on
// one host keep a game each.
EM_JS(void, OpenTheStore, (), {
    Module.falvikStore = {
        key: 'falvik-game:' + location.pathname.slice(0, location.pathname.lastIndexOf('/') + 1),
        failed: false,
        fail: function (line) {
            if (!this.failed) {
                this.failed = true;
                console.warn(line);
            }
        },
    };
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
