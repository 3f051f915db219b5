#include "platform/backends/web/pads.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "platform/backends/web/window.h"

extern "C" void falvik_web_wake();

namespace falvik {
namespace {

WebBackend* Listening = nullptr;

// clang-format off
// Reads the connected pads' buttons and left stick at each animation frame,
// only while one is connected (listened for once the first frame is shown),
// and hands the changes to falvik_web_pad_event as (kind, pad, control,
// value): kind 0 a button (control in PadButton's order, value 1 or 0), 1 an
// axis (control in PadAxis's order, value -1..1), 2 the pad's removal.
EM_JS(void, WatchGamepads, (bool on), {
    const pads = Module.falvikPads || (Module.falvikPads = {stop: null});
    if (pads.stop !== null) {
        pads.stop();
        pads.stop = null;
    }
    if (!on) {
        return;
    }
    // The standard mapping's buttons in PadButton's order: south, east,
    // west, north, the d-pad's up, down, left, right, the left and right
    // shoulder, start, back.
    const buttons = [0, 1, 2, 3, 12, 13, 14, 15, 4, 5, 9, 8];
    const seen = new Map(); // by pad index: the buttons and axes last reported
    let frame = 0;
    function poll() {
        frame = 0;
        for (const pad of navigator.getGamepads()) {
            const last = pad ? seen.get(pad.index) : undefined;
            if (last === undefined) {
                continue;
            }
            buttons.forEach(function (number, control) {
                const down = number < pad.buttons.length && pad.buttons[number].pressed;
                if (down !== last.buttons[control]) {
                    last.buttons[control] = down;
                    _falvik_web_pad_event(0, pad.index, control, down ? 1 : 0);
                }
            });
            for (let axis = 0; axis < 2; ++axis) {
                const value = axis < pad.axes.length ? pad.axes[axis] : 0;
                if (value !== last.axes[axis]) {
                    last.axes[axis] = value;
                    _falvik_web_pad_event(1, pad.index, axis, value);
                }
            }
        }
        if (seen.size > 0) {
            frame = requestAnimationFrame(poll);
        }
    }
    function connected(event) {
        if (event.gamepad.mapping !== 'standard') {
            return;
        }
        seen.set(event.gamepad.index, {buttons: buttons.map(function () { return false; }),
                                       axes: [0, 0]});
        if (frame === 0) {
            frame = requestAnimationFrame(poll);
        }
    }
    function disconnected(event) {
        if (seen.delete(event.gamepad.index)) {
            _falvik_web_pad_event(2, event.gamepad.index, 0, 0);
        }
        if (seen.size === 0 && frame !== 0) {
            cancelAnimationFrame(frame);
            frame = 0;
        }
    }
    // Chromium asks its browser process for the pads, and waits, when the
    // first such listener is added: not before the first frame is shown.
    let stopped = false;
    function listen() {
        if (!stopped) {
            addEventListener('gamepadconnected', connected);
            addEventListener('gamepaddisconnected', disconnected);
        }
    }
    if (Module.falvikFirstFrame === undefined && Module.falvikLater) {
        Module.falvikLater.push(listen);
    } else {
        listen();
    }
    pads.stop = function () {
        stopped = true;
        removeEventListener('gamepadconnected', connected);
        removeEventListener('gamepaddisconnected', disconnected);
        if (frame !== 0) {
            cancelAnimationFrame(frame);
        }
    };
});
// clang-format on

} // namespace

void ListenToGamepads(WebBackend* desktop) {
    Listening = desktop;
    WatchGamepads(desktop != nullptr);
}

} // namespace falvik

// A pad's change, as WatchGamepads numbers it, queued for the loop.
extern "C" EMSCRIPTEN_KEEPALIVE void falvik_web_pad_event(int kind, int pad, int control,
                                                          double value) {
    using falvik::PageEvent;
    static constexpr PageEvent::Kind kinds[] = {PageEvent::PadButton, PageEvent::PadAxis,
                                                PageEvent::PadRemoved};
    if (falvik::Listening == nullptr || kind < 0 || kind > 2) {
        return;
    }
    PageEvent event{kinds[kind]};
    event.Pad = pad;
    event.PadControl = control;
    event.PadValue = value;
    falvik::Listening->Queued.push_back(event);
    falvik_web_wake();
}
