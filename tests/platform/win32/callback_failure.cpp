// A failure raised by a handler that the system called back must come out of
// Application.Run as an exception, so that the program reports it in one line
// and exits with status 1, with no crash and no dialog of the system's:
//   key          a key handler fails inside the window procedure;
//   timer        a timer handler fails inside the system's timer callback;
//   message-box  a timer handler fails while the system's message box, opened
//                by a key handler, runs its own loop.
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
            if (Mode == "timer" || ShowingMessage) {
                throw PlatformError("a handler failed in the timer");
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
            ShowingMessage = true;
            ShowMessage("The game goes on behind this box.");
            ShowingMessage = false;
        }
    }

    void FormPaint() override {
        Canvas().Brush.Color = clBlack;
        Canvas().Rectangle(0, 0, ClientWidth(), ClientHeight());
    }

public:
    bool ShowingMessage = false;
};

} // namespace

int main(int argc, char** argv) {
    Mode = argc > 1 ? argv[1] : "";
    FailingForm* form = nullptr;
    try {
        Application.Initialize(MakeBackend());
        Application.SetTitle("Falvik");
        Application.CreateForm(form);
        Application.Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "falvik: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "the failure did not reach main\n");
    return 2;
}
