#include "platform/app/form.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../caption_strip_form.h"
#include "dummy_display.h"
#include "platform/app/application.h"
#include "platform/app/placement.h"
#include "platform/backends/sdl/window.h"

namespace falvik {
namespace {

using namespace std::chrono_literals;

// A form that writes down what its handlers receive, in a log that outlives it.
class RecordingForm : public TForm {
public:
    static inline std::vector<std::string>* Log = nullptr;

protected:
    void FormCreate() override {
        SetClientWidth(204);
        SetClientHeight(282);
        Log->push_back("create" + Shown());
    }
    void FormDestroy() override { Log->push_back("destroy"); }
    void FormKeyDown(TKey& Key) override { Log->push_back("down " + std::to_string(Key)); }
    void FormKeyUp(TKey& Key) override { Log->push_back("up " + std::to_string(Key)); }
    int TouchCell() const override { return 12; }
    // A tap holds ↑, a swipe right →.
    Binding Bind(Control control) const override {
        if (control == Control::Of(Gesture::Tap)) {
            return {VK_UP};
        }
        return {control == Control::Of(Gesture::SwipeRight) ? VK_RIGHT : TKey{0}};
    }
    // Every pixel a different value, so that a screenshot shows any mix-up.
    void FormPaint() override {
        TBitmap& frame = Canvas().Target();
        for (int y = 0; y < frame.Height(); ++y) {
            for (int x = 0; x < frame.Width(); ++x) {
                frame.ScanLine(y)[x] =
                    static_cast<std::uint32_t>((y * 0x10307 + x * 0x40501) & 0xFFFFFF);
            }
        }
        Log->push_back("paint" + Shown());
    }

private:
    std::string Shown() {
        return SDL_GetWindowFlags(SdlWindowOf(*this).Window) & SDL_WINDOW_SHOWN ? " (shown)" : "";
    }
};

class FormTest : public DummyDisplayTest {
protected:
    void SetUp() override {
        DummyDisplayTest::SetUp();
        RecordingForm::Log = &Log;
    }

    // Makes the application's main form, as the program does.
    RecordingForm& MainForm() {
        RecordingForm* form = nullptr;
        Application.CreateForm(form);
        return *form;
    }

    std::vector<std::string> Log;
};

// The window is made when first shown, at the size set before; a shown
// window follows the setters.
TEST_F(FormTest, ClientSizeSettersResizeTheWindowAndTheCanvas) {
    TForm form;
    form.SetClientWidth(150);
    form.SetClientHeight(90);
    EXPECT_EQ(SdlWindowOf(form).Window, nullptr);
    ShowCentred(form.Window(), form.Window().DisplayArea());
    const auto expectSize = [&](int expectedWidth, int expectedHeight) {
        EXPECT_EQ(form.ClientWidth(), expectedWidth);
        EXPECT_EQ(form.ClientHeight(), expectedHeight);
        EXPECT_EQ(form.Canvas().Target().Width(), expectedWidth);
        EXPECT_EQ(form.Canvas().Target().Height(), expectedHeight);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(SdlWindowOf(form).Window, &width, &height);
        EXPECT_EQ(width, expectedWidth);
        EXPECT_EQ(height, expectedHeight);
    };
    expectSize(150, 90);
    form.SetClientWidth(250);
    form.SetClientHeight(120);
    expectSize(250, 120);
}

// SDL asks with a point in the window; the form answers in screen terms.
TEST_F(FormTest, SdlsHitTestAsksTheForm) {
    CaptionStripForm strip;
    ShowCentred(strip.Window(), strip.Window().DisplayArea());
    SDL_SetWindowPosition(SdlWindowOf(strip).Window, 100, 200);
    const SDL_Point inStrip{5, 29};
    const SDL_Point belowStrip{5, 30};
    SdlWindow* window = &SdlWindowOf(strip);
    EXPECT_EQ(FormHitTest(window->Window, &inStrip, window), SDL_HITTEST_DRAGGABLE);
    EXPECT_EQ(FormHitTest(window->Window, &belowStrip, window), SDL_HITTEST_NORMAL);
}

TEST_F(FormTest, MainFormIsCreatedThenShownCentredThenPainted) {
    RecordingForm& form = MainForm();
    EXPECT_EQ(Log, (std::vector<std::string>{"create", "paint (shown)"}));

    SDL_Window* window = SdlWindowOf(form).Window;
    const Uint32 flags = SDL_GetWindowFlags(window);
    EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Falvik");
    SDL_Rect desktop{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0) << SDL_GetError();
    EXPECT_EQ(form.Left(), desktop.x + (desktop.w - 204) / 2);
    EXPECT_EQ(form.Top(), desktop.y + (desktop.h - 282) / 2);
}

TEST_F(FormTest, TheScreenShowsTheCanvasPixelsExactly) {
    RecordingForm& form = MainForm();
    SDL_Window* window = SdlWindowOf(form).Window;
    const TBitmap& frame = form.Canvas().Target();
    int mismatches = 0;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            mismatches += ScreenPixel(window, x, y) != frame.Pixel(x, y);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(FormTest, KeysReachTheFormAsVirtualKeyCodes) {
    RecordingForm& form = MainForm();
    const Uint32 id = SdlWindowOf(form).Id;
    Log.clear();
    PushKey(SDL_KEYDOWN, SDLK_LEFT, id);
    PushKey(SDL_KEYDOWN, SDLK_LEFT, id, true); // auto-repeat
    PushKey(SDL_KEYUP, SDLK_LEFT, id);
    PushKey(SDL_KEYUP, SDLK_F2, id);       // its key-down was never seen
    PushKey(SDL_KEYDOWN, SDLK_LSHIFT, id); // no code for it
    PushKey(SDL_KEYUP, SDLK_LSHIFT, id);
    PushKey(SDL_KEYDOWN, SDLK_KP_ENTER, id);
    PushKey(SDL_KEYUP, SDLK_KP_ENTER, id);
    PushKey(SDL_KEYUP, SDLK_KP_ENTER, id); // a second release is not seen either
    ProcessPendingEvents();
    EXPECT_EQ(Log, (std::vector<std::string>{"down 37", "down 37", "up 37", "down 13", "up 13"}));
}

// SDL's fingers reach the core's touch entry at their points in the window
// (SDL gives fractions of its size), where its gestures make the keys.
TEST_F(FormTest, FingersReachTheCoresGestures) {
    RecordingForm& form = MainForm();
    const Uint32 id = SdlWindowOf(form).Id;
    Log.clear();
    const auto finger = [id](Uint32 type, SDL_FingerID which, int x, int y) {
        SDL_Event event{};
        event.tfinger.type = type;
        event.tfinger.fingerId = which;
        event.tfinger.x = static_cast<float>(x) / 204;
        event.tfinger.y = static_cast<float>(y) / 282;
        event.tfinger.windowID = id;
        PushEvent(event);
    };
    finger(SDL_FINGERDOWN, 3, 100, 150); // a tap
    finger(SDL_FINGERUP, 3, 102, 151);
    finger(SDL_FINGERDOWN, 4, 100, 150); // a swipe right of 3.5 cells
    finger(SDL_FINGERMOTION, 4, 142, 152);
    finger(SDL_FINGERUP, 4, 142, 152);
    ProcessPendingEvents();
    std::erase_if(Log, [](const std::string& entry) { return entry.starts_with("paint"); });
    EXPECT_EQ(Log, (std::vector<std::string>{"down 38", "up 38", "down 39", "up 39", "down 39",
                                             "up 39", "down 39", "up 39"}));
}

// SDL releases the held keys itself when the window loses the keyboard, just
// before it says so: those releases are not the player's, nor is the real
// one that comes later.
TEST_F(FormTest, ReleasesMadeUpByAFocusLossReachNoHandler) {
    RecordingForm& form = MainForm();
    const Uint32 id = SdlWindowOf(form).Id;
    PushKey(SDL_KEYDOWN, SDLK_F4, id);
    ProcessPendingEvents();
    Log.clear();
    PushKey(SDL_KEYUP, SDLK_F4, id);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, id);
    PushKey(SDL_KEYUP, SDLK_F4, id);
    ProcessPendingEvents();
    EXPECT_EQ(Log, std::vector<std::string>{});
}

TEST_F(FormTest, AnExposedWindowIsRepainted) {
    RecordingForm& form = MainForm();
    Log.clear();
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED, SdlWindowOf(form).Id);
    ProcessPendingEvents();
    EXPECT_EQ(Log, std::vector<std::string>{"paint (shown)"});
}

TimerClock::time_point FakeNow;

TEST_F(FormTest, ChangedPixelsReachTheScreenOncePerRefresh) {
    FakeNow = TimerClock::time_point{} + 1h;
    SetTimerNowFunction([] { return FakeNow; });
    RecordingForm& form = MainForm(); // presented at once
    SDL_Window* window = SdlWindowOf(form).Window;
    const Uint32 id = SdlWindowOf(form).Id;
    const std::uint32_t before = ScreenPixel(window, 0, 0);
    const std::uint32_t after = before ^ 0x00FF00;

    // A handler draws right after a present: the frame waits for the next refresh
    // (the dummy display counts as 60 Hz).
    form.Canvas().Target().ScanLine(0)[0] = after;
    PushKey(SDL_KEYDOWN, SDLK_LEFT, id);
    ProcessPendingEvents();
    EXPECT_EQ(ScreenPixel(window, 0, 0), before);

    FakeNow += 16ms;
    PushKey(SDL_KEYUP, SDLK_LEFT, id);
    ProcessPendingEvents();
    EXPECT_EQ(ScreenPixel(window, 0, 0), before);

    FakeNow += 1ms;
    PushKey(SDL_KEYDOWN, SDLK_RIGHT, id);
    ProcessPendingEvents();
    EXPECT_EQ(ScreenPixel(window, 0, 0), after);
}

TEST_F(FormTest, RunEndsWhenTheMainFormIsClosedAndDestroysIt) {
    struct Case {
        const char* Name;
        SDL_EventType Type;
    };
    for (const Case c : {Case{"quit", SDL_QUIT}, Case{"window closed", SDL_WINDOWEVENT}}) {
        SCOPED_TRACE(c.Name);
        Application.Initialize(MakeBackend());
        RecordingForm& form = MainForm();
        if (c.Type == SDL_QUIT) {
            PushEvent(SDL_Event{SDL_QUIT});
        } else {
            PushWindowEvent(SDL_WINDOWEVENT_CLOSE, SdlWindowOf(form).Id);
        }
        Application.Run();
        EXPECT_EQ(Log.back(), "destroy");
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "Run shuts the window system down";
    }
}

} // namespace
} // namespace falvik
