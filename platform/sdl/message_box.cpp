#include <SDL.h>

#include <string>

#include "platform/application.h"
#include "platform/message_box_layout.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/window.h"

namespace falvik {
namespace {

// The main form's window, which the box is centred over; nullptr before the
// main form is made.
SdlWindow* MainFormWindow() {
    TForm* form = Application.MainForm();
    return form != nullptr ? &SdlWindowOf(*form) : nullptr;
}

// The message box: a small decorated window of our own, drawn with our canvas
// and fonts (so any script shows) and served by the application's message
// loop (so the game goes on behind it). It holds the loop's attention from
// construction to destruction.
class MessageBoxWindow final : public ModalWindow {
public:
    explicit MessageBoxWindow(const std::string& text)
        : Window_(Application.Title(), 1, 1, SDL_WINDOW_HIDDEN),
          Button_(DrawMessageBox(Window_.Pixels, text)) {
        Window_.Resize(Window_.Pixels.Width(), Window_.Pixels.Height());
        SdlWindow* owner = MainFormWindow();
        if (owner == nullptr) {
            Window_.ShowAt(SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        } else {
            // Where the window manager has no modal windows, the box is still
            // modal to the game: the loop gives the game no keys meanwhile.
            static_cast<void>(SDL_SetWindowModalFor(Window_.Window, owner->Window));
            int left = 0;
            int top = 0;
            SDL_GetWindowPosition(owner->Window, &left, &top);
            Window_.ShowAt(left + (owner->Pixels.Width() - Window_.Pixels.Width()) / 2,
                           top + (owner->Pixels.Height() - Window_.Pixels.Height()) / 2);
        }
        SetModalWindow(this);
    }

    ~MessageBoxWindow() {
        SetModalWindow(nullptr);
        // Hand the keyboard back to the game window.
        if (SdlWindow* owner = MainFormWindow()) {
            SDL_RaiseWindow(owner->Window);
        }
    }

    bool Closed() const { return Window_.Closed; }

    SdlWindow& Window() override { return Window_; }

    void HandleEvent(const SDL_Event& event) override {
        switch (event.type) {
        case SDL_KEYDOWN: {
            const TKey key = KeyCodeFromSdl(event.key.keysym.sym);
            if (key == VK_RETURN || key == VK_SPACE || key == VK_ESCAPE) {
                Window_.Closed = true;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                Button_.Press(event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT &&
                Button_.Release(event.button.x, event.button.y)) {
                Window_.Closed = true;
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                Window_.Closed = true;
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                Window_.Invalidate();
            }
            break;
        default:
            break;
        }
    }

private:
    SdlWindow Window_;
    MessageBoxButton Button_;
};

} // namespace

void ShowMessage(const std::string& Text) {
    MessageBoxWindow box(Text);
    Application.ProcessMessagesUntil([&box] { return box.Closed(); });
}

} // namespace falvik
