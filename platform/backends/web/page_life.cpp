#include "platform/backends/web/page_life.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

namespace falvik {
namespace {

// clang-format off
// Asks for the screen to stay awake, or lets it sleep. The browser lets go of
// the lock by itself when the page is hidden; a browser without the API, or
// one that refuses, leaves the screen to its own settings.
EM_JS(void, HoldTheWakeLock, (bool on), {
    const awake = Module.falvikAwake || (Module.falvikAwake = {wanted: false, lock: null, asking: false});
    awake.wanted = on;
    if (!on && awake.lock !== null) {
        awake.lock.release();
        awake.lock = null;
    }
    if (!on || awake.lock !== null || awake.asking || !('wakeLock' in navigator)) {
        return;
    }
    awake.asking = true;
    navigator.wakeLock.request('screen').then(function (lock) {
        awake.asking = false;
        if (!awake.wanted) {
            lock.release();
            return;
        }
        awake.lock = lock;
        lock.addEventListener('release', function () {
            if (awake.lock === lock) awake.lock = null;
        });
    }, function (error) {
        awake.asking = false;
        console.info('The screen may sleep during the game:', error.message);
    });
});
// clang-format on

} // namespace

void KeepThePageAwake(bool awake) {
    HoldTheWakeLock(awake);
}

} // namespace falvik
