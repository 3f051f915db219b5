#include "platform/backends/web/page_life.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "platform/backends/web/window.h"

namespace falvik {
namespace {

WebBackend* Reporting = nullptr;

// clang-format off
// Chromium, Firefox and WebKit all hide a page as they unload it, just after
// its pagehide, so there the visibility change alone would save the game:
// pagehide saves it in a browser that leaves a page without hiding it, as
// browsers did before hiding it on unload was the rule. freeze is Chromium's
// alone, and Chromium freezes only a page it has hidden, so no test can tell
// its listener from the visibility change; it stays because a frozen page
// may be thrown away with no event after it, and a page frozen while shown
// would lose its game without it. The game's code is asleep in its wait
// while a handler runs: it is called at once, not queued, since the page may
// never run again to read a queue.
EM_JS(void, ListenToThePageEnd, (bool on), {
    const life = Module.falvikLife || (Module.falvikLife = {
        ended: function () { _falvik_web_page_end(); },
        hidden: function () {
            if (document.visibilityState === 'hidden') _falvik_web_page_end();
        },
    });
    const listen = on ? addEventListener : removeEventListener;
    listen.call(document, 'visibilitychange', life.hidden);
    listen.call(document, 'freeze', life.ended);
    listen.call(window, 'pagehide', life.ended);
});
// clang-format on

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

// The page may never run again (ListenToThePageEnd).
extern "C" EMSCRIPTEN_KEEPALIVE void falvik_web_page_end() {
    if (Reporting != nullptr) {
        Reporting->Deliver({PageEvent::Hidden});
    }
}

void ReportThePageEnd(WebBackend* desktop) {
    Reporting = desktop;
    ListenToThePageEnd(desktop != nullptr);
}

void SetPageAwake(bool awake) {
    HoldTheWakeLock(awake);
}

} // namespace falvik
