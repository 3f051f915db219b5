#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/bitmap.h"

namespace falvik::support {

// Reads the game's state back from a screenshot of its window at size 1.0.
class FrameReader {
public:
    explicit FrameReader(const TBitmap& frame) : Frame_(frame) {}

    // The well's cells that hold a coloured tile, as (column, row).
    std::set<std::pair<int, int>> FilledCells() const;

    // Whether the cell at (column, row) shows the empty tile exactly.
    bool IsEmptyCell(int column, int row) const;

    // Whether the preview shows at least one coloured cell.
    bool PreviewHasFigure() const;

    // Whether the text checks below can be made: they draw the expected text
    // with the Linux build's font engine, so they hold for the Linux build's
    // glyphs only. The Windows build's glyphs come from the system's engine.
    static bool ReadsText();

    // Whether the score line shows the same pixels as in another frame.
    bool SameScoreLineAs(const TBitmap& other) const;

    // Whether the panel shows exactly this text at (132, y).
    bool PanelTextIs(int y, const std::string& text) const;
    bool SpeedIs(int speed) const { return PanelTextIs(190, std::to_string(speed)); }
    bool ScoreIs(int score) const { return PanelTextIs(240, std::to_string(score)); }

    // Where a screenshot of a whole screen shows the game window, found by
    // the top row of its title strip: black rising to green, at any size;
    // empty unless the whole window is on the screen.
    static std::optional<TRect> FindGameWindow(const TBitmap& screen);
    // Where it shows a message box, found by its light grey face.
    static std::optional<TRect> FindMessageBox(const TBitmap& screen);
    // The part of a screenshot inside area.
    static void Crop(const TBitmap& screen, const TRect& area, TBitmap& into);

private:
    const TBitmap& Frame_;
};

} // namespace falvik::support
