#pragma once

#include <utility>

#include "platform/app/backend.h"
#include "platform/app/message_box.h"
#include "platform/input/control.h"

namespace falvik {

// Whether a message box is open, and the one the application draws (none
// while the system's own is open): while a box is open the main form gets no
// keys, and the pointer and fingers work the drawn box's button.
class ModalBox {
public:
    bool Open() const { return Open_; }
    MessageBoxWindow* Drawn() const { return Drawn_; }

    // A box open for the time of a scope; what was open before is open again
    // when the scope ends, an exception's way out included.
    class Scope {
    public:
        explicit Scope(ModalBox& modal)
            : Modal_(modal), WasOpen_(std::exchange(modal.Open_, true)), Outer_(modal.Drawn_) {}
        ~Scope() {
            Modal_.Open_ = WasOpen_;
            Modal_.Drawn_ = Outer_;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // The application draws this box, until the scope ends.
        void Draws(MessageBoxWindow& box) { Modal_.Drawn_ = &box; }

    private:
        ModalBox& Modal_;
        bool WasOpen_;
        MessageBoxWindow* Outer_;
    };

    // A key went down while a box is open: the drawn box takes it (not its
    // repeats); for the system's own box, a key that closes a box closes it.
    void KeyDown(TKey key, bool repeat, Backend& backend) const;

    // Forgets every box (the desktop ended).
    void Clear() { *this = {}; }

private:
    bool Open_ = false;
    MessageBoxWindow* Drawn_ = nullptr;
};

// While a box is open, a pad's south, east and start buttons close it, as
// Enter does.
inline bool ClosesMessageBox(Control control) {
    return control == Control::Of(PadButton::South) || control == Control::Of(PadButton::East) ||
           control == Control::Of(PadButton::Start);
}

} // namespace falvik
