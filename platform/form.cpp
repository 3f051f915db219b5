#include "platform/form.h"

namespace falvik {

// The event entry points are the same on every desktop: the backends call
// them from their message loops, and each runs the matching handler.
void TForm::DoCreate() {
    FormCreate();
}
void TForm::DoDestroy() {
    FormDestroy();
}
void TForm::DoKeyDown(TKey key) {
    FormKeyDown(key);
}
void TForm::DoKeyUp(TKey key) {
    FormKeyUp(key);
}
void TForm::DoPaint() {
    FormPaint();
}

int TForm::DoHitTest(int screenX, int screenY) {
    TWMNCHitTest message{screenX, screenY, 0};
    WMNCHitTest(message);
    return message.Result;
}

} // namespace falvik
