/*
 * Changes the game's size by sending the form its own size keys, until a press leaves the client
 * width as it was.
 */
#include "platform/web/page_size.h"

#include <emscripten/emscripten.h>

#include "platform/application.h"
#include "platform/form_window.h"

namespace falvik {
namespace {

EM_JS(bool, CoarsePointer, (), { return matchMedia('(pointer: coarse)').matches; });

bool Fits(const FormWindow& window) {
    const TRect frame = window.FrameArea();
    const TRect area = window.WorkArea();
    return frame.Width() <= area.Width() && frame.Height() <= area.Height();
}

} // namespace

void FillTouchScreen(TForm& form) {
    if (!CoarsePointer()) {
        return;
    }
    // Starting from 0 lets the first press happen; the new width must be in place when DoKeyUp
    // returns, or the loop ends early.
    for (int width = 0; form.ClientWidth() != width;) {
        width = form.ClientWidth();
        form.DoKeyUp(VK_F8);
    }
    TApplication::ShowCentred(form.Window(), form.Window().DisplayArea());
}

void StepDownToFit(TForm& form) {
    // The width test ends the loop even when the smallest size still does not fit.
    for (int width = 0; !Fits(form.Window()) && form.ClientWidth() != width;) {
        width = form.ClientWidth();
        form.DoKeyUp(VK_F7);
        form.Window().Invalidate();
    }
}

} // namespace falvik
