// A failure raised by a handler that the system called back must end the
// program at the loop's next turn: Application.Run reports it in one line and
// returns status 1, with no crash and no dialog of the system's:
//   key          a key handler fails inside the window procedure;
//   timer        a timer handler fails inside the system's timer callback;
//   message-box  a timer handler fails while the system's message box, asked
//                for by a key handler, runs its own loop.
// Run under Wine by the Linux build's tests (tests/windows).

#include "platform/backends/win32/api.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/app/application.h"
#include "platform/backends/win32/window.h"
#include "platform/base/platform_error.h"
#include "platform/time/timer.h"

using namespace falvik;

namespace {

std::string Mode;

// Whether the system's message box is open in this thread.
bool SystemBoxOpen() {
    bool open = false;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            wchar_t className[16]{};
            if (GetClassNameW(window, className, 16) > 0 && std::wstring(className) == L"#32770") {
                *reinterpret_cast<bool*>(found) = true;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&open));
    return open;
}

// A small form that presses a key on itself (as the system delivers a
// player's key) and fails where the mode says.
class FailingForm : public TForm {
    TTimer Timer_;

    void PressKey(TKey key) {
        const HWND handle = Win32WindowOf(*this).Handle;
        PostMessageW(handle, WM_KEYDOWN, key, 0);
        PostMessageW(handle, WM_KEYUP, key, 0);
    }

protected:
    void FormCreate() override {
        SetClientWidth(64);
        SetClientHeight(48);
        Timer_.SetInterval(Mode == "timer" ? 100 : 50);
        Timer_.OnTimer = [this] {
            if (Mode == "timer") {
                throw PlatformError("a handler failed in the timer");
            }
            if (MessageAsked) {
                throw PlatformError(SystemBoxOpen() ? "a handler failed in the timer behind the box"
                                                    : "the system's box did not open");
            }
            Timer_.SetInterval(300); // the next tick comes with the box open
            PressKey(Mode == "key" ? VK_F1 + 1 : VK_F1);
        };
        Timer_.SetEnabled(true);
    }

    void FormKeyUp(TKey& Key) override {
        if (Key == VK_F1 + 1) {
            throw PlatformError("a handler failed on a key");
        }
        if (Key == VK_F1) {
            ShowMessage("The game goes on behind this box.");
            MessageAsked = true; // the box opens as this handler returns
        }
    }

    void FormPaint() override {
        Canvas().Brush.Color = clBlack;
        Canvas().Rectangle(0, 0, ClientWidth(), ClientHeight());
    }

public:
    bool MessageAsked = false;
};

} // namespace

int main(int argc, char** argv) {
    Mode = argc > 1 ? argv[1] : "";
    FailingForm* form = nullptr;
    try {
        Application.Initialize(MakeBackend());
        Application.SetTitle("Falvik");
        Application.CreateForm(form);
        if (Application.Run() == 1) {
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the failure left Run: %s\n", error.what());
        return 2;
    }
    std::fprintf(stderr, "the failure did not end the program\n");
    return 2;
}
