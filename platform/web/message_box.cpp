#include <algorithm>
#include <string>

#include "platform/application.h"
#include "platform/message_box_layout.h"
#include "platform/web/window.h"

namespace falvik {
namespace {

// The message box: a canvas of its own over the game, drawn by the core's
// canvas exactly as on Linux, and served by the application's message loop
// (so the game goes on behind it). It holds the loop's attention from
// construction to destruction.
class MessageBoxWindow final : public ModalWindow {
public:
    explicit MessageBoxWindow(const std::string& text)
        : Window_(1, 1, "message"), Button_(DrawMessageBox(Window_.Pixels, text)) {
        Window_.Resize(Window_.Pixels.Width(), Window_.Pixels.Height());
        const int width = Window_.Pixels.Width();
        const int height = Window_.Pixels.Height();
        const TForm* owner = Application.MainForm();
        const TRect desk = DeskArea();
        const int x = owner ? owner->Left() + (owner->ClientWidth() - width) / 2
                            : desk.Left + (desk.Width() - width) / 2;
        const int y = owner ? owner->Top() + (owner->ClientHeight() - height) / 2
                            : desk.Top + (desk.Height() - height) / 2;
        // Kept within the page, where it can be read and closed.
        Window_.ShowAt(std::clamp(x, desk.Left, std::max(desk.Left, desk.Right - width)),
                       std::clamp(y, desk.Top, std::max(desk.Top, desk.Bottom - height)));
        Window_.PresentNow();
        SetModalWindow(this);
    }

    ~MessageBoxWindow() { SetModalWindow(nullptr); }

    bool Closed() const { return Window_.Closed; }

    WebWindow& Window() override { return Window_; }

    void KeyDown(TKey key) override {
        if (key == VK_RETURN || key == VK_SPACE || key == VK_ESCAPE) {
            Window_.Closed = true;
        }
    }

    void MouseDown(int x, int y) override { Button_.Press(x, y); }
    void MouseUp(int x, int y) override {
        if (Button_.Release(x, y)) {
            Window_.Closed = true;
        }
    }

private:
    WebWindow Window_;
    MessageBoxButton Button_;
};

} // namespace

void ShowMessage(const std::string& Text) {
    MessageBoxWindow box(Text);
    Application.ProcessMessagesUntil([&box] { return box.Closed(); });
}

} // namespace falvik
