#include "platform/app/form.h"

#include "platform/app/backend.h"
#include "platform/app/form_window.h"
#include "platform/app/placement.h"

namespace falvik {

TForm::TForm()
    : Window_(BackendInUse().MakeWindow(WindowKind::Form, ProgramTitle(), InitialClientWidth,
                                        InitialClientHeight, nullptr)) {
    Window_->Form = this;
}

TForm::~TForm() = default;

int TForm::ClientWidth() const {
    return Window_->Pixels.Width();
}
int TForm::ClientHeight() const {
    return Window_->Pixels.Height();
}
void TForm::SetClientWidth(int width) {
    Resize(width, ClientHeight());
}
void TForm::SetClientHeight(int height) {
    Resize(ClientWidth(), height);
}

// A size whose pixels find no memory raises std::bad_alloc from the backend's
// Resize and leaves the window as it was.
void TForm::Resize(int width, int height) {
    Window_->Resize(width, height);
    KeepPlaced(*Window_);
    Window_->Invalidate();
}

int TForm::Left() const {
    return Window_->Position().X;
}
int TForm::Top() const {
    return Window_->Position().Y;
}

TRect TForm::UsableArea() const {
    return Window_->UsableArea();
}

TCanvas& TForm::Canvas() {
    return Window_->Pixels.Canvas;
}

void TForm::SetIcon(const TBitmap& icon) {
    Window_->SetIcon(icon);
}

// The application's loop ends when its main form is closed.
void TForm::Describe(const std::string& name) {
    Window_->Describe(name);
}

void TForm::Say(const std::string& line) {
    Window_->Say(line);
}

void TForm::Close() {
    Window_->Closed = true;
    Window_->Hide();
}

void TForm::WMNCHitTest(TWMNCHitTest& Message) {
    Message.Result = Window_->DefaultHitTest({Message.XPos, Message.YPos});
}

// The event entry points: the application calls them by its rules (see
// TApplication's "What the backend reports"), and each runs the matching
// handler.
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
