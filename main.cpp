#include <exception>

#include "model/well.h"
#include "platform/app/application.h"
#include "platform/app/console.h"
#include "platform/base/platform_error.h"
#include "program/command_line.h"
#include "window/pelgo_frm.h"

using namespace falvik;

TPelgoFRM* PelgoFRM = nullptr;

int main(int argc, char* argv[]) {
    if (const auto answer = AnswerCommandLine({argv + 1, argv + argc}, BackendEnvironmentHelp())) {
        return Print(*answer);
    }
    try {
        InitGame();
        // The desktop this build was made for: SDL2, Win32 or the browser's.
        Application.Initialize(MakeBackend());
        Application.SetTitle("Falvik");
        Application.CreateForm(PelgoFRM);
        return Application.Run();
    } catch (const std::exception& error) {
        // Only what fails outside the game's control ends up here: no display,
        // no usable font, a window that cannot be made.
        return ReportFailure(error);
    }
}
