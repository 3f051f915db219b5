#include "platform/app/modal_box.h"

namespace falvik {

void ModalBox::KeyDown(TKey key, bool repeat, Backend& backend) const {
    if (repeat) {
        return;
    }
    if (Drawn_ != nullptr) {
        Drawn_->KeyDown(key);
    } else if (MessageBoxWindow::Closes(key)) {
        backend.CloseSystemMessage();
    }
}

} // namespace falvik
