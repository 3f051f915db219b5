/*
 * Sets the game window up and takes it down. The constructor readies two stopped timers, for the
 * fall and for a delayed spoken score; FormCreate makes the bitmaps before BuildImages runs. The
 * hit test reads the title bitmap, so it works only between FormCreate and FormDestroy.
 */
#include "window/pelgo_frm.h"

#include "model/random.h"
#include "model/well.h"
#include "platform/base/runtime.h"
#include "window/game_icon.h"

namespace falvik {

TPelgoFRM::TPelgoFRM() {
    tmrTimer.SetEnabled(false);
    // The interval of speed 7 (1001 - 100 * 7); F2 sets it anew through ApplySpeed.
    tmrTimer.SetInterval(301);
    tmrTimer.OnTimer = [this] { tmrTimerTimer(); };
    SetIcon(*MakeGameIcon(32));
    Describe("Игра Falvik");
    TellLater_.SetEnabled(false);
    TellLater_.OnTimer = [this] {
        // Stopped first, since TellTheScore starts this timer again only when it finds it off.
        TellLater_.SetEnabled(false);
        TellTheScore();
    };
}

TPelgoFRM::~TPelgoFRM() = default;

bool TPelgoFRM::InProgress() const {
    return !Stopped;
}

int TPelgoFRM::S(int k) const {
    // At 1.5 an even length stays exact, S(12) = 18, while S(35) drops from 52.5 to 52.
    return Trunc(k * Scale);
}

void TPelgoFRM::FormCreate() {
    Randomize();
    Scale = 1.0;
    ChosenScale = 1.0;
    TitleTextColor = clWhite;
    TitleFromColor = clBlack;
    TitleToColor = ColorFromRgb(0, 255, 0);
    LineColor = ColorFromRgb(128, 128, 128);

    TitleImage = std::make_unique<TBitmap>();
    TitleImage->Canvas.Font.Name = "Arial";
    TitleImage->Canvas.Font.Style = fsBold | fsItalic;
    TitleImage->Canvas.Brush.Style = TBrushStyle::bsClear;

    TileImage = std::make_unique<TBitmap>();
    WellImage = std::make_unique<TBitmap>();
    NextImage = std::make_unique<TBitmap>();
    BackImage = std::make_unique<TBitmap>();
    BackImage->Canvas.Font.Name = "Arial";
    BackImage->Canvas.Font.Style = fsBold | fsItalic;

    BuildImages();
    DrawEmptyCells = true;
    Busy = false;
}

void TPelgoFRM::FormDestroy() {
    TitleImage.reset();
    TileImage.reset();
    WellImage.reset();
    NextImage.reset();
    BackImage.reset();
}

void TPelgoFRM::WMNCHitTest(TWMNCHitTest& Message) {
    // The base class answers first, and only its plain client hits change. YPos is a screen
    // coordinate, hence the subtraction of Top().
    TForm::WMNCHitTest(Message);
    // The title strip works as a caption bar: dragging it moves the window.
    if (Message.Result == HTCLIENT && Message.YPos - Top() < TitleImage->Height()) {
        Message.Result = HTCAPTION;
    }
}

} // namespace falvik
