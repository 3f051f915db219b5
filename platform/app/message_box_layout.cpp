/*
 * Lays out and paints a message box in one pass: the text is split and measured with the chosen
 * font, the bitmap is sized from the result, and face, text and button are painted over one
 * another. The returned rectangle is the painted button, so clicks are tested against what is
 * seen.
 */
#include "platform/app/message_box_layout.h"

#include <algorithm>
#include <vector>

namespace falvik {
namespace {

constexpr TColor FaceColor = ColorFromRgb(240, 240, 240);
constexpr TColor ButtonFaceColor = ColorFromRgb(225, 225, 225);
constexpr TColor ButtonFrameColor = ColorFromRgb(0, 120, 215); // the default button's frame
constexpr int Margin = 12; // around the text, and between the text and the button
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;

// The views point into text, which must outlive them. "a\r\rb" gives "a", "" and "b"; an empty
// text still gives one empty line. Only the carriage return splits.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        const auto end = text.find('\r');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(end + 1);
    }
}

} // namespace

TRect DrawMessageBox(TBitmap& box, std::string_view text) {
    TCanvas& canvas = box.Canvas;
    canvas.Font = TFont{"Arial", 0, 9, clBlack};
    const std::vector<std::string_view> lines = SplitLines(text);
    const int lineHeight = canvas.TextHeight("Ag");
    int textWidth = 0;
    for (const std::string_view line : lines) {
        textWidth = std::max(textWidth, canvas.TextWidth(line));
    }
    const int width = std::max(textWidth, ButtonWidth) + 2 * Margin;
    const int buttonTop = Margin + static_cast<int>(lines.size()) * lineHeight + Margin;
    box.SetSize(width, buttonTop + ButtonHeight + Margin);

    canvas.Pen.Color = FaceColor;
    canvas.Brush = TBrush{FaceColor, TBrushStyle::bsSolid};
    canvas.Rectangle(0, 0, box.Width(), box.Height());
    canvas.Brush.Style = TBrushStyle::bsClear;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        canvas.TextOut(Margin, Margin + static_cast<int>(row) * lineHeight, lines[row]);
    }

    const int buttonLeft = (width - ButtonWidth) / 2;
    const TRect button =
        Rect(buttonLeft, buttonTop, buttonLeft + ButtonWidth, buttonTop + ButtonHeight);
    canvas.Pen.Color = ButtonFrameColor;
    canvas.Brush = TBrush{ButtonFaceColor, TBrushStyle::bsSolid};
    canvas.Rectangle(button.Left, button.Top, button.Right, button.Bottom);
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TextOut(button.Left + (ButtonWidth - canvas.TextWidth("OK")) / 2,
                   button.Top + (ButtonHeight - lineHeight) / 2, "OK");
    return button;
}

} // namespace falvik
