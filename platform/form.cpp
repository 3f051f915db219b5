#include "platform/form.h"

#include "platform/form_window.h"

namespace falvik {

TForm::~TForm() = default;

int TForm::ClientWidth() const {
    return Window_->Pixels.Width();
}
int TForm::ClientHeight() const {
    return Window_->Pixels.Height();
}
void TForm::SetClientWidth(int width) {
    Window_->Resize(width, ClientHeight());
}
void TForm::SetClientHeight(int height) {
    Window_->Resize(ClientWidth(), height);
}

int TForm::Left() const {
    return Window_->Position().X;
}
int TForm::Top() const {
    return Window_->Position().Y;
}

TRect TForm::WorkArea() const {
    return Window_->WorkArea();
}

TCanvas& TForm::Canvas() {
    return Window_->Pixels.Canvas;
}

void TForm::SetIcon(const TBitmap& icon) {
    Window_->SetIcon(icon);
}

// The application's loop ends when its main form is closed.
void TForm::Close() {
    Window_->Close();
}

void TForm::WMNCHitTest(TWMNCHitTest& Message) {
    Message.Result = Window_->DefaultHitTest(Message.XPos, Message.YPos);
}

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
