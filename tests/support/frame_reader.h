#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/bitmap.h"
#include "platform/text_rasterizer.h"

namespace falvik::support {

// The text as the Linux build draws it: FreeType with the faces fontconfig
// finds. Made on first use.
TextRasterizer& LinuxText();

// Reads the game's state back from a screenshot of its window at size 1.0;
// its text is compared with text drawn by the rasteriser it is handed.
class FrameReader {
public:
    explicit FrameReader(const TBitmap& frame, TextRasterizer& text = LinuxText())
        : Frame_(frame), Text_(text) {}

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

    // Whether the score line, or the speed line, shows the same pixels as in
    // another frame: the text checks where the glyphs cannot be read.
    bool SameScoreLineAs(const TBitmap& other) const { return SameLineAs(ScoreTop, other); }
    bool SameSpeedLineAs(const TBitmap& other) const { return SameLineAs(SpeedTop, other); }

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

    bool SameLineAs(int y, const TBitmap& other) const;

    const TBitmap& Frame_;
    TextRasterizer& Text_;
};

} // namespace falvik::support
