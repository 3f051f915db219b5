#pragma once

#include <memory>
#include <string>

#include "platform/app/backend.h"
#include "platform/app/message_box_layout.h"
#include "platform/input/keys.h"

namespace falvik {

// The message box the application shows where the desktop has none of its
// own: a window the backend makes, drawn by DrawMessageBox, centred over its
// owner (or the display) and whole in the usable area (on a touch screen
// shrunk, if it must be, to lie whole there). It is closed by
// Enter, Space or Esc, by a click on OK, or by the desktop's close command.
class MessageBoxWindow {
public:
    MessageBoxWindow(Backend& backend, const std::string& title, const std::string& text,
                     FormWindow* owner);

    FormWindow& Window() { return *Window_; }
    bool Closed() const { return Window_->Closed; }
    void Close() { Window_->Closed = true; }

    void KeyDown(TKey key);
    // Whether a key-down closes a message box: Enter, Space or Esc.
    static bool Closes(TKey key) { return key == VK_RETURN || key == VK_SPACE || key == VK_ESCAPE; }
    // The left button at a point on the screen.
    void Press(TPoint screen) { Button_.Press(Window_->PixelAt(screen)); }
    void Release(TPoint screen);
    // The button's release will not come: no click.
    void LetGo() { Button_.LetGo(); }

private:
    std::unique_ptr<FormWindow> Window_;
    MessageBoxButton Button_;
};

} // namespace falvik
