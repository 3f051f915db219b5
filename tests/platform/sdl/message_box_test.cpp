#include "platform/app/message_box_layout.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dummy_display.h"
#include "platform/app/application.h"
#include "platform/backends/sdl/window.h"

namespace falvik {
namespace {

// The game behind the message: a timer ticking every millisecond, and the
// keys it receives.
class GameForm : public TForm {
public:
    TTimer Timer;
    std::vector<std::string> Keys;

protected:
    void FormCreate() override {
        SetClientWidth(204);
        SetClientHeight(282);
        Timer.SetInterval(1);
        Timer.SetEnabled(true);
    }
    void FormKeyDown(TKey& Key) override { Keys.push_back("down " + std::to_string(Key)); }
    void FormKeyUp(TKey& Key) override { Keys.push_back("up " + std::to_string(Key)); }
};

const std::string Text = "Стрелка вверх - перевернуть фигуру.\r\rEsc - Выход.";

// The box's window and what is needed to aim events at it.
struct Box {
    SDL_Window* Window = nullptr;
    Uint32 Id = 0;
    TRect Button;
};

class ShowMessageTest : public DummyDisplayTest {
protected:
    void SetUp() override {
        DummyDisplayTest::SetUp();
        Application.CreateForm(Game);
        GameId = SdlWindowOf(*Game).Id;
    }

    // The only window besides the game's, made after it: the open box.
    std::optional<Box> OpenBox() const {
        for (Uint32 id = GameId + 1; id < GameId + 10; ++id) {
            if (SDL_Window* window = SDL_GetWindowFromID(id)) {
                TBitmap layout;
                return Box{window, id, DrawMessageBox(layout, Text)};
            }
        }
        return std::nullopt;
    }
    Box FindBox() const {
        if (const auto box = OpenBox()) {
            return *box;
        }
        ADD_FAILURE() << "no message box window";
        return {};
    }

    // Shows the message and drives it while the game ticks behind it: once it
    // has ticked twice, keepOpen pushes events that must leave the box open;
    // once those are handled, close pushes events that must close it. True
    // when the box was open until the closing events.
    bool ShowMessageDriven(const std::function<void(const Box&)>& keepOpen,
                           const std::function<void(const Box&)>& close) {
        int ticks = 0;
        Game->Timer.OnTimer = [&ticks] { ++ticks; };
        ShowMessage(Text);
        Loop().RunLoopUntil([&ticks] { return ticks >= 2; });
        keepOpen(FindBox());
        ProcessPendingEvents();
        const bool keptOpen = OpenBox().has_value();
        if (keptOpen) {
            close(FindBox());
            // A box that does not close ends the test rather than hanging it.
            Loop().RunLoopUntil([&] { return !OpenBox() || ticks >= 5000; });
            EXPECT_FALSE(OpenBox()) << "the box did not close";
        }
        Game->Timer.OnTimer = nullptr;
        return keptOpen;
    }

    GameForm* Game = nullptr;
    Uint32 GameId = 0;
};

void PushClick(const Box& box, int downX, int downY, int upX, int upY) {
    SDL_Event event{};
    event.button.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = box.Id;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = downX;
    event.button.y = downY;
    PushEvent(event);
    event.button.type = SDL_MOUSEBUTTONUP;
    event.button.x = upX;
    event.button.y = upY;
    PushEvent(event);
}

int CentreX(const TRect& r) {
    return (r.Left + r.Right) / 2;
}
int CentreY(const TRect& r) {
    return (r.Top + r.Bottom) / 2;
}

TEST_F(ShowMessageTest, ClosesByItsKeysItsButtonOrTheWindowManager) {
    auto key = [](SDL_Keycode code) {
        return [code](const Box& box) { PushKey(SDL_KEYDOWN, code, box.Id); };
    };
    struct Case {
        const char* Name;
        std::function<void(const Box&)> KeepOpen;
        std::function<void(const Box&)> Close;
    };
    const Case cases[] = {
        {"Enter", key(SDLK_a), key(SDLK_RETURN)},
        {"keypad Enter", key(SDLK_F1), key(SDLK_KP_ENTER)},
        {"Space", key(SDLK_DOWN), key(SDLK_SPACE)},
        {"Esc", key(SDLK_LSHIFT), key(SDLK_ESCAPE)},
        {"click on OK",
         [](const Box& box) {
             PushClick(box, 2, 2, 2, 2);
             PushClick(box, CentreX(box.Button), CentreY(box.Button), 2, 2);
             PushClick(box, 2, 2, CentreX(box.Button), CentreY(box.Button));
         },
         [](const Box& box) {
             PushClick(box, CentreX(box.Button), CentreY(box.Button), box.Button.Left,
                       box.Button.Bottom - 1);
         }},
        {"window manager", key(SDLK_TAB),
         [](const Box& box) { PushWindowEvent(SDL_WINDOWEVENT_CLOSE, box.Id); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(ShowMessageDriven(c.KeepOpen, c.Close)) << "closed too early";
    }
    EXPECT_TRUE(Game->Keys.empty());
}

TEST_F(ShowMessageTest, ShowsOurDrawingCentredOverTheGame) {
    TBitmap expected;
    DrawMessageBox(expected, Text);
    std::string title;
    Uint32 flags = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int mismatches = -1;
    ShowMessageDriven(
        [&](const Box& box) {
            title = SDL_GetWindowTitle(box.Window);
            flags = SDL_GetWindowFlags(box.Window);
            SDL_GetWindowPosition(box.Window, &left, &top);
            SDL_GetWindowSize(box.Window, &width, &height);
            if (width != expected.Width() || height != expected.Height()) {
                return;
            }
            mismatches = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    mismatches += ScreenPixel(box.Window, x, y) != expected.Pixel(x, y);
                }
            }
        },
        [](const Box& box) { PushKey(SDL_KEYDOWN, SDLK_RETURN, box.Id); });

    EXPECT_EQ(title, "Falvik");
    EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);
    EXPECT_FALSE(flags & (SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE));
    EXPECT_EQ(width, expected.Width());
    EXPECT_EQ(height, expected.Height());
    EXPECT_EQ(left, Game->Left() + (204 - expected.Width()) / 2);
    EXPECT_EQ(top, Game->Top() + (282 - expected.Height()) / 2);
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ShowMessageTest, TheGameGetsNoKeysWhileTheBoxIsOpen) {
    PushKey(SDL_KEYDOWN, SDLK_LEFT, GameId);
    ProcessPendingEvents();
    ASSERT_EQ(Game->Keys, std::vector<std::string>{"down 37"});

    ShowMessageDriven(
        [this](const Box&) {
            PushKey(SDL_KEYUP, SDLK_LEFT, GameId); // pressed before the box opened
            PushKey(SDL_KEYDOWN, SDLK_F3, GameId);
            PushKey(SDL_KEYUP, SDLK_F3, GameId);
        },
        [](const Box& box) { PushKey(SDL_KEYDOWN, SDLK_RETURN, box.Id); });
    EXPECT_EQ(Game->Keys, std::vector<std::string>{"down 37"});

    // The release of the key that closed the box reaches the game window, whose
    // key-down it never saw; the keys after it are the game's again.
    PushKey(SDL_KEYUP, SDLK_RETURN, GameId);
    PushKey(SDL_KEYDOWN, SDLK_DOWN, GameId);
    ProcessPendingEvents();
    EXPECT_EQ(Game->Keys, (std::vector<std::string>{"down 37", "down 40"}));
}

} // namespace
} // namespace falvik
