#include "platform/web/page_life.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include "platform/form_window.h"

extern "C" void falvik_web_wake();

namespace falvik {
namespace {

struct PageLife {
    bool HiddenMeanwhile = false;
    bool KeptAwake = false;
};

PageLife Life;

// clang-format off
// Asks for the screen to stay awake, or lets it sleep. The browser lets go of
// the lock by itself when the page is hidden; a browser without the API, or
// one that refuses, leaves the screen to its own settings.
EM_JS(void, KeepScreenAwake, (bool on), {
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

EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* /*data*/) {
    if (event->hidden) {
        Life.HiddenMeanwhile = true;
        falvik_web_wake();
    }
    return EM_FALSE;
}

} // namespace

void ListenToThePageLife(bool on) {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, on ? &OnVisibility : nullptr);
    if (!on) {
        KeepScreenAwake(false);
        Life = PageLife{};
    }
}

void FollowThePageLife(TForm& form) {
    if (Life.HiddenMeanwhile) {
        Life.HiddenMeanwhile = false;
        if (form.Running()) {
            form.DoKeyUp(VK_F3); // the game's own pause
            form.Window().Invalidate();
        }
    }
    if (form.Running() != Life.KeptAwake) {
        Life.KeptAwake = form.Running();
        KeepScreenAwake(Life.KeptAwake);
    }
}

} // namespace falvik
