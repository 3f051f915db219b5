#include "platform/backends/web/pads.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "platform/backends/web/window.h"

namespace falvik {
namespace {

WebBackend* Listening = nullptr;

// clang-format off
// Reads the connected pads' buttons and left stick at each animation frame,
// only while one is connected (listened for once the first frame is shown),
// and hands the changes to falvik_web_pad_event as (kind, pad, control,
// value): kind 0 a button (control in PadButton's order, value 1 or 0), 1 an
// axis (control in PadAxis's order, value -1..1), 2 the pad's removal.
//
// A pad the browser maps to the standard layout is read by it. Any other is
// read in the layout most pads have: buttons 0 to 3 the face buttons, 4 and 5
// the shoulders, 8 back and 9 start, axes 0 and 1 the stick, and the d-pad
// from buttons 12 to 15 where there are that many, else from axes 6 and 7
// (where such pads report it). A pad with fewer than four buttons cannot be
// played: the page says so once (#pad-notice), for a few seconds.
EM_JS(void, WatchGamepads, (bool on), {
    const pads = Module.falvikPads || (Module.falvikPads = {stop: null, said: false});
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
    const dpad = [4, 5, 6, 7]; // up, down, left, right among the controls above
    const seen = new Map(); // by pad index: its layout, the buttons and axes last reported
    let frame = 0;
    // Whether a button is down: on a pad of neither layout's d-pad buttons,
    // the d-pad's from axes 6 (left, right) and 7 (up, down).
    function pressed(pad, last, control) {
        const number = buttons[control];
        if (last.dpadOnAxes && dpad.includes(control)) {
            const value = pad.axes[control < 6 ? 7 : 6];
            return control % 2 === 0 ? value < -0.5 : value > 0.5;
        }
        return number < pad.buttons.length && pad.buttons[number].pressed;
    }
    function poll() {
        frame = 0;
        for (const pad of navigator.getGamepads()) {
            const last = pad ? seen.get(pad.index) : undefined;
            if (last === undefined) {
                continue;
            }
            buttons.forEach(function (number, control) {
                const down = pressed(pad, last, control);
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
        const pad = event.gamepad;
        const standard = pad.mapping === 'standard';
        if (!standard && pad.buttons.length < 4) {
            unreadable();
            return;
        }
        seen.set(pad.index, {buttons: buttons.map(function () { return false; }), axes: [0, 0],
                             dpadOnAxes: !standard && pad.buttons.length < 16 &&
                                         pad.axes.length >= 8});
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
    function unreadable() {
        const notice = document.getElementById('pad-notice');
        if (pads.said || !notice) {
            return;
        }
        pads.said = true;
        notice.hidden = false;
        setTimeout(function () { notice.hidden = true; }, 6000);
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

// A pad's change, as WatchGamepads numbers it.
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
    falvik::Listening->Deliver(event);
}
