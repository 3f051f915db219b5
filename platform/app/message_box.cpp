/*
 * Builds a message box in an order that matters: the text is drawn into a 1 x 1 window's bitmap,
 * which grows to fit, and only then is the window resized to it, centred and presented. Input
 * afterwards just marks the window closed.
 */
#include "platform/app/message_box.h"

#include "platform/app/placement.h"

namespace falvik {

MessageBoxWindow::MessageBoxWindow(Backend& backend, const std::string& title,
                                   const std::string& text, FormWindow* owner)
    : Window_(backend.MakeWindow(WindowKind::Dialog, title, 1, 1, owner)),
      Button_(DrawMessageBox(Window_->Pixels, text)) {
    Window_->Resize(Window_->Pixels.Width(), Window_->Pixels.Height());
    // Must be set before ShowCentred, which reads it when fitting the window.
    Window_->Shrinks = backend.TouchScreen();
    Window_->Describe(text); // read out as it is shown
    ShowCentred(*Window_, owner ? owner->ClientArea() : Window_->DisplayArea());
    Window_->PresentNow();
}

void MessageBoxWindow::KeyDown(TKey key) {
    if (Closes(key)) {
        Close();
    }
}

void MessageBoxWindow::Release(TPoint screen) {
    if (Button_.Release(Window_->PixelAt(screen))) {
        Close();
    }
}

} // namespace falvik
