#include <SDL.h>

#include <optional>
#include <string>

#include "platform/application.h"
#include "platform/message_box_layout.h"
#include "platform/placement.h"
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
            const TPoint corner = owner->Position();
            Window_.ShowAt(corner.X + (owner->Pixels.Width() - Window_.Pixels.Width()) / 2,
                           corner.Y + (owner->Pixels.Height() - Window_.Pixels.Height()) / 2);
            // SDL's Wayland driver makes the box's toplevel only as it is
            // shown, and refuses the relation before: given again now, the
            // compositor keeps the box above the game.
            static_cast<void>(SDL_SetWindowModalFor(Window_.Window, owner->Window));
            Area_ = owner->WorkArea();
            KeepInside();
        }
        SetModalWindow(this);
    }

    ~MessageBoxWindow() {
        SetModalWindow(nullptr);
        // Hand the keyboard back to the game window: raised through the
        // window manager, and given the focus ourselves, for without a
        // window manager nobody else would (the box goes, and the keyboard
        // with it).
        if (SdlWindow* owner = MainFormWindow()) {
            SDL_RaiseWindow(owner->Window);
            static_cast<void>(SDL_SetWindowInputFocus(owner->Window));
        }
    }

    bool Closed() const { return Window_.Closed; }

    SdlWindow& Window() override { return Window_; }

    void HandleEvent(const SDL_Event& event) override {
        switch (event.type) {
        case SDL_KEYDOWN: {
            const TKey key = KeyCodeFromSdl(event.key.keysym.sym, event.key.keysym.mod);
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
            if (Area_ && !FramePlaced_) {
                KeepInside();
            }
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
    // Centred on the game, the box may reach past the screen's edge (the game
    // near a corner): it moves whole into the usable area, frame included.
    // The window manager's frame is known only once its events have come in
    // after the box is shown (without a window manager there is none): the
    // box is placed again then, once.
    void KeepInside() {
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
        if (SDL_GetWindowBordersSize(Window_.Window, &top, &left, &bottom, &right) != 0) {
            top = left = bottom = right = 0;
        }
        FramePlaced_ = top != 0 || left != 0 || bottom != 0 || right != 0;
        const TPoint corner = Window_.Position();
        const TRect frame = Rect(corner.X - left, corner.Y - top,
                                 corner.X + Window_.Pixels.Width() + right,
                                 corner.Y + Window_.Pixels.Height() + bottom);
        const TPoint inside = PlaceInside(frame, *Area_);
        if (!(inside == TPoint{frame.Left, frame.Top})) {
            SDL_SetWindowPosition(Window_.Window, inside.X + left, inside.Y + top);
        }
    }

    SdlWindow Window_;
    MessageBoxButton Button_;
    std::optional<TRect> Area_; // the usable area of the game's display
    bool FramePlaced_ = false;
};

} // namespace

void ShowMessage(const std::string& Text) {
    MessageBoxWindow box(Text);
    Application.ProcessMessagesUntil([&box] { return box.Closed(); });
}

} // namespace falvik
