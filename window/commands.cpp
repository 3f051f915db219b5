#include <algorithm>
#include <cstdio>
#include <new>

#include "model/well.h"
#include "platform/app/application.h"
#include "platform/base/runtime.h"
#include "window/credits.h"
#include "window/pelgo_frm.h"

namespace falvik {

const std::string HelpText = "Стрелка вверх - перевернуть фигуру.\r"
                             "Остальные стрелки - перемещение фигуры.\r"
                             "F1 - Помощь!!!\r"
                             "F2 - Начать новую игру.\r"
                             "F3 - Пауза.\r"
                             "F4 - Увеличить скорость.\r"
                             "F7 - Уменьшить размер.\r"
                             "F8 - Увеличить размер.\r"
                             "Esc - Выход.\r"
                             "\r"
                             "© 2026 " FALVIK_AUTHORS ".\r"
                             "Свободная программа по лицензии MIT.";

// Arrows act on key press, with the system's auto-repeat.
void TPelgoFRM::FormKeyDown(TKey& Key) {
    if (Busy || Stopped) {
        return;
    }
    Busy = true;
    const int X = CurFigure.X;
    const int Y = CurFigure.Y;
    switch (Key) {
    case VK_LEFT:
        TryMove(X - 1, Y, false);
        break;
    case VK_UP:
        TryMove(X, Y, true);
        break;
    case VK_RIGHT:
        TryMove(X + 1, Y, false);
        break;
    case VK_DOWN:
        if (TryMove(X, Y + 1, false)) {
            Score += 1; // a point for every row dropped by hand
            AddScore(0);
            ApplySpeed();
        } else {
            LandFigure();
            ApplySpeed();
            if (!TryMove(CurFigure.X, CurFigure.Y, false)) {
                GameOver();
            }
        }
        break;
    default:
        break;
    }
    Busy = false;
    FormPaint();
    TellTheScore();
}

// Commands act once, on key release, whatever the state of the game.
void TPelgoFRM::FormKeyUp(TKey& Key) {
    switch (Key) {
    case VK_ESCAPE:
        Close();
        break;
    case VK_F1:
        ShowMessage(HelpText); // the game goes on falling behind the message
        break;
    case VK_F2:
        NewGame();
        ApplySpeed();
        tmrTimer.SetEnabled(true);
        Application.SaveState(); // the game before is gone
        FormPaint();
        TellTheGameBegun();
        break;
    case VK_F3:
        tmrTimer.SetEnabled(!tmrTimer.Enabled());
        TellThePause();
        break;
    case VK_F4:
        if (Speed < MaxSpeed) {
            ++Speed;
            ApplySpeed();
        }
        FormPaint();
        TellTheScore();
        break;
    case VK_F7:
        ChangeScale(std::max(Scale - 0.5, 1.0));
        ChosenScale = Scale;
        FormPaint();
        break;
    case VK_F8:
        // Never larger than the usable area of the display the window is on.
        ChangeScale(std::min(Scale + 0.5, std::max(LargestScale(), Scale)));
        ChosenScale = Scale;
        FormPaint();
        break;
    default:
        break;
    }
}

void TPelgoFRM::tmrTimerTimer() {
    if (Busy) {
        return;
    }
    Busy = true;
    if (!TryMove(CurFigure.X, CurFigure.Y + 1, false)) {
        LandFigure();
        ApplySpeed();
        if (!TryMove(CurFigure.X, CurFigure.Y, false)) {
            GameOver();
        }
    }
    FormPaint();
    Busy = false;
    TellTheScore();
}

// 1001 ms at level 0 down to 1 ms at level 10.
void TPelgoFRM::ApplySpeed() {
    tmrTimer.SetInterval(1001 - 100 * Speed);
}

void TPelgoFRM::GameOver() {
    Busy = true;
    tmrTimer.SetEnabled(false);
    const std::int32_t score = Score; // the game's end clears it
    StopGame();
    Application.SaveState(); // nothing left to keep
    TellTheGameOver(score);
    Busy = false;
}

void TPelgoFRM::ChangeScale(double scale) {
    const double previous = Scale;
    Scale = scale;
    try {
        BuildImages();
    } catch (const std::bad_alloc&) {
        // Going back allocates nothing: the images and the window keep their
        // storage when they shrink.
        Scale = previous;
        BuildImages();
        std::fputs("falvik: not enough memory for a larger window\n", stderr);
    }
}

double TPelgoFRM::LargestScale() const {
    const TRect area = UsableArea();
    double scale = 1.0;
    while (Trunc(200 * (scale + 0.5)) + 4 <= area.Width() &&
           Trunc(280 * (scale + 0.5)) + 2 <= area.Height()) {
        scale += 0.5;
    }
    return scale;
}

} // namespace falvik
