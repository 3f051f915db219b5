#include "platform/web/touch_screen.h"

#include <emscripten/emscripten.h>

#include "platform/application.h"
#include "platform/form_window.h"

namespace falvik {
namespace {

EM_JS(bool, CoarsePointer, (), { return matchMedia('(pointer: coarse)').matches; });

} // namespace

void FillTouchScreen(TForm& form) {
    if (!CoarsePointer()) {
        return;
    }
    for (int width = 0; form.ClientWidth() != width;) {
        width = form.ClientWidth();
        form.DoKeyUp(VK_F8);
    }
    TApplication::ShowCentred(form.Window(), form.Window().DisplayArea());
}

} // namespace falvik
