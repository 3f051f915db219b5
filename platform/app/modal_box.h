#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/app/backend.h"
#include "platform/app/message_box.h"
#include "platform/input/control.h"

namespace falvik {

// The message boxes asked for and not closed yet: the one open, drawn by the
// application or the system's own, and those waiting in line for it to close.
// While one is open or waiting the main form gets no keys, and the pointer
// and fingers work the drawn box's button.
class ModalBox {
public:
    bool Open() const { return !Texts_.empty(); }
    // The box the application draws, while it is open.
    MessageBoxWindow* Drawn() const { return Drawn_.get(); }
    // Whether the system's own box is showing: its loop runs, ours waits.
    bool SystemShowing() const { return SystemShowing_; }

    // Puts a box's text in line; it opens at the loop's next turn once the
    // boxes before it have closed.
    void Ask(std::string text) { Texts_.push_back(std::move(text)); }

    // The loop's turn: forgets the drawn box once it has closed, and opens
    // the next in line: drawn over the owner, or the system's own, which
    // returns when it closes (the turns its loop gives run meanwhile).
    void Turn(Backend& backend, const std::string& title, FormWindow* owner);

    // A key went down while a box is open: the drawn box takes it (not its
    // repeats); for the system's own box, a key that closes a box closes it.
    void KeyDown(TKey key, bool repeat, Backend& backend) const;

    // Forgets every box (the desktop is ending): before the backend that made
    // the drawn one's window.
    void Clear() { *this = {}; }

private:
    std::deque<std::string> Texts_; // the open box's first
    std::unique_ptr<MessageBoxWindow> Drawn_;
    bool SystemShowing_ = false;
};

// While a box is open, a pad's south, east and start buttons close it, as
// Enter does.
inline bool ClosesMessageBox(Control control) {
    return control == Control::Of(PadButton::South) || control == Control::Of(PadButton::East) ||
           control == Control::Of(PadButton::Start);
}

} // namespace falvik
