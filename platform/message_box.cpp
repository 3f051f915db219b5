/*
 * Shows a message as its own dialog window, sized by drawing the text, and closes it on a closing
 * key or a release that the OK button accepts.
 */
#include "platform/message_box.h"

#include "platform/placement.h"

namespace falvik {

MessageBoxWindow::MessageBoxWindow(Backend& backend, const std::string& title,
                                   const std::string& text, FormWindow* owner)
    : Window_(backend.MakeWindow(WindowKind::Dialog, title, 1, 1, owner)),
      Button_(DrawMessageBox(Window_->Pixels, text)) {
    // The window was made 1 by 1, since its size is known only once the box is drawn.
    Window_->Resize(Window_->Pixels.Width(), Window_->Pixels.Height());
    ShowCentred(*Window_, owner ? owner->ClientArea() : Window_->DisplayArea());
    Window_->PresentNow();
}

void MessageBoxWindow::KeyDown(TKey key) {
    if (Closes(key)) {
        Close();
    }
}

void MessageBoxWindow::Release(TPoint screen) {
    if (Button_.Release(InBox(screen))) {
        Close();
    }
}

TPoint MessageBoxWindow::InBox(TPoint screen) const {
    // With the window at (100, 50), the screen point (130, 70) becomes (30, 20).
    const TPoint corner = Window_->Position();
    return {screen.X - corner.X, screen.Y - corner.Y};
}

} // namespace falvik
