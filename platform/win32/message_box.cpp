#include "platform/win32/api.h"

#include "platform/application.h"
#include "platform/win32/strings.h"
#include "platform/win32/window.h"

namespace falvik {

// The system's message box, modal to the main form: the form gets no keys
// while it is open, but the box's own message loop dispatches the system's
// timer and the form's paints, so the game goes on behind it.
void ShowMessage(const std::string& Text) {
    TForm* owner = Application.MainForm();
    MessageBoxW(owner != nullptr ? Win32WindowOf(*owner).Handle : nullptr,
                WideFromUtf8(Text).c_str(), WideFromUtf8(Application.Title()).c_str(), MB_OK);
    // A failure in a callback ended the box's own loop (see KeepCallbackFailure).
    RethrowCallbackFailure();
}

} // namespace falvik
