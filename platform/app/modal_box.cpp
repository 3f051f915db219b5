/*
 * Works through a queue of texts whose front entry belongs to the open box. A drawn box stays open
 * across turns, while a system box holds Turn inside one call until it closes.
 */
#include "platform/app/modal_box.h"

#include "platform/base/callback_failure.h"

namespace falvik {

void ModalBox::Turn(Backend& backend, const std::string& title, FormWindow* owner) {
    // The text is removed only here, so Open() stays true until the turn after the box closes.
    if (Drawn_ && Drawn_->Closed()) {
        Drawn_.reset();
        Texts_.pop_front();
    }
    while (!Texts_.empty() && !Drawn_ && !SystemShowing_) {
        if (!backend.HasSystemMessageBox()) {
            Drawn_ = std::make_unique<MessageBoxWindow>(backend, title, Texts_.front(), owner);
            return;
        }
        // Set before the call because turns run inside it; the loop's condition then keeps them
        // from opening another box.
        SystemShowing_ = true;
        try {
            backend.ShowSystemMessage(owner, title, Texts_.front());
        } catch (...) {
            SystemShowing_ = false;
            throw;
        }
        SystemShowing_ = false;
        Texts_.pop_front();
        // A failure in a callback ended the system's own loop.
        RethrowCallbackFailure();
    }
}

void ModalBox::KeyDown(TKey key, bool repeat, Backend& backend) const {
    if (repeat) {
        return;
    }
    if (Drawn_ != nullptr) {
        Drawn_->KeyDown(key);
    } else if (SystemShowing_ && MessageBoxWindow::Closes(key)) {
        backend.CloseSystemMessage();
    }
}

} // namespace falvik
