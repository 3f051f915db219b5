#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/form.h"
#include "platform/draw/bitmap.h"
#include "platform/time/timer.h"

namespace falvik {

// The game window: the title strip, the well, the next figure and the score
// panel, drawn through a back buffer; the keyboard commands and the fall timer.
class TPelgoFRM : public TForm {
public:
    TPelgoFRM();
    ~TPelgoFRM() override;

    // A game runs while its fall timer does: from F2 to the pause (F3) or
    // to its end.
    bool Running() const { return tmrTimer.Enabled(); }
    // A game is in progress from F2 to its end, paused or not.
    bool InProgress() const;

    // What the application asks and tells (see TForm): the pads', fingers'
    // and page's controls bound to the game's keys (game_controls.cpp); a
    // swipe counts the well's cells; the screen stays awake while a game is
    // played; a hidden game pauses as F3 does; on a touch screen the window
    // takes the largest size that fits, up to ChosenScale; a game in
    // progress saved and loaded paused at its size.
    Binding Bind(Control control) const override;
    // The size factor is Scale: the display's scale starts it and a move to
    // another display's changes it, as the player's choice (size_factor.cpp).
    double SizeFactor() const override { return Scale; }
    double LargestSizeFactor() const override { return LargestScale(); }
    void SetSizeFactor(double factor) override;
    int TouchCell() const override { return S(12); }
    bool WantsScreenAwake() const override { return InProgress() && Running(); }
    void Hidden() override;
    void ShownOnTouchScreen() override;
    void UsableAreaChanged() override;
    std::vector<std::uint8_t> SaveState() const override;
    bool LoadState(const std::vector<std::uint8_t>& state) override;

    TTimer tmrTimer;    // the fall timer
    double Scale = 1.0; // size factor, a whole multiple of 0.5, at least 1.0
    // The size the player last chose (F7, F8), or the start size; infinite
    // on a touch screen until the player chooses: as large as fits.
    double ChosenScale = 1.0;
    TColor TitleTextColor = clWhite;
    TColor TitleFromColor = clBlack;
    TColor TitleToColor = ColorFromRgb(0, 255, 0);
    bool DrawEmptyCells = true; // empty cells drawn as tile 0 make the grid
    TColor LineColor = ColorFromRgb(128, 128, 128);
    bool Busy = false; // a tick or a move is being handled

    std::unique_ptr<TBitmap> TitleImage;
    std::unique_ptr<TBitmap> TileImage;
    std::unique_ptr<TBitmap> WellImage;
    std::unique_ptr<TBitmap> NextImage;
    std::unique_ptr<TBitmap> BackImage;

protected:
    void FormCreate() override;
    void FormDestroy() override;
    void FormKeyDown(TKey& Key) override;
    void FormKeyUp(TKey& Key) override;
    void FormPaint() override;
    void WMNCHitTest(TWMNCHitTest& Message) override;

private:
    // A base length in pixels scaled by the size factor, truncated.
    int S(int k) const;
    void BuildImages();
    void BuildTitle();
    void BuildTiles();
    void DrawWell();
    void DrawNext();
    void CopyTile(TCanvas& Dest, int v, int x, int y);
    void tmrTimerTimer();
    void ApplySpeed();
    void GameOver();
    // The largest size factor whose window fits the usable area of its display.
    double LargestScale() const;
    // Takes the largest size that fits, up to ChosenScale.
    void TakeLargestSizeThatFits();
    // Rebuilds the images at another size; where its memory cannot be had,
    // the game goes on at the size it had.
    void ChangeScale(double scale);

    bool Loaded_ = false; // a saved game was brought back

    // What a screen reader is told (spoken.cpp).
    void Tell(const std::string& line);
    void TellTheGameBegun();
    void TellTheGameOver(std::int32_t score);
    void TellThePause(); // or its end
    void TellTheScore(); // and the speed, if either changed
    TTimer TellLater_;   // the score told when the second since the last line is up
    TimerClock::time_point LastTold_{};
    std::int32_t ToldScore_ = 0;
    std::uint8_t ToldSpeed_ = 0;

    // A well row of empty cells, tile 0 side by side, built with the tiles:
    // a run of empty cells is copied from it in one piece.
    TBitmap EmptyRow;
};

// The help message, lines separated by carriage returns.
extern const std::string HelpText;

// The cell colours by colour index 1..9; index 0 is the empty cell.
extern const TColor TileColors[10];
inline constexpr TColor TileBaseColor = 0x3E3E3E; // (62, 62, 62)

} // namespace falvik
