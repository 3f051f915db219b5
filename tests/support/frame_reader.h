#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/draw/bitmap.h"
#include "platform/draw/text_rasterizer.h"

namespace falvik::support {

// The text as the Linux build draws it: FreeType with the faces fontconfig
// finds. Made on first use.
TextRasterizer& LinuxText();

// The text as the game under test draws it: the Linux build's, or, where the
// tests play the Windows build (see WindowsGame), the Windows build's own font
// engine run under Wine. Made on first use.
TextRasterizer& GameText();

// Reads the game's state back from a screenshot of its window at size 1.0;
// its text is compared with text drawn by the rasteriser it is handed.
class FrameReader {
public:
    explicit FrameReader(const TBitmap& frame, TextRasterizer& text = GameText())
        : Frame_(frame), Text_(text) {}

    // The well's cells that hold a coloured tile, as (column, row).
    std::set<std::pair<int, int>> FilledCells() const;

    // Whether the cell at (column, row) shows the empty tile exactly.
    bool IsEmptyCell(int column, int row) const;

    // Whether the preview shows at least one coloured cell.
    bool PreviewHasFigure() const;

    // Whether the panel shows exactly this text at (132, y).
    bool PanelTextIs(int y, const std::string& text) const;
    bool SpeedIs(int speed) const { return PanelTextIs(SpeedTop, std::to_string(speed)); }
    bool ScoreIs(int score) const { return PanelTextIs(ScoreTop, std::to_string(score)); }

    // Where a screenshot of a whole screen shows the game window, found by
    // the top row of its title strip: black rising to green, at any size;
    // empty unless the whole window is on the screen.
    static std::optional<TRect> FindGameWindow(const TBitmap& screen);
    // Where it shows a message box, found by its light grey face.
    static std::optional<TRect> FindMessageBox(const TBitmap& screen);
    // The part of a screenshot inside area.
    static void Crop(const TBitmap& screen, const TRect& area, TBitmap& into);

private:
    static constexpr int SpeedTop = 190;
    static constexpr int ScoreTop = 240;

    const TBitmap& Frame_;
    TextRasterizer& Text_;
};

} // namespace falvik::support
