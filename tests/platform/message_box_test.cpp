/*
 * Checks the picture DrawMessageBox paints and the button rectangle it returns, without a stored
 * reference image. Boxes drawn from related texts are compared with each other, and single pixels
 * are tested for the face colour or for ink. Lines in a text are separated by a carriage return.
 */
#include "platform/app/message_box_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace falvik {
namespace {

constexpr TColor Face = ColorFromRgb(240, 240, 240);

// Measured at run time, so the expected heights follow the installed font. The font must match the
// one the box is drawn with, or the height checks fail.
int LineHeight() {
    TBitmap bitmap;
    bitmap.Canvas.Font = TFont{"Arial", 0, 9, clBlack};
    return bitmap.Canvas.TextHeight("Ag");
}

// Red alone is enough to tell dark text from the face, whose red is 240.
bool IsInk(TColor pixel) {
    return RedOf(pixel) < 128;
}

// Reads a.Width() pixels from both rows, so b must be at least as wide as a.
bool RowsEqual(const TBitmap& a, int rowA, const TBitmap& b, int rowB) {
    return std::equal(a.ScanLine(rowA), a.ScanLine(rowA) + a.Width(), b.ScanLine(rowB));
}

// Comparing with a one-line box cancels the margins and the button. Every separator starts a new
// line, even an empty one: "A\r\rC" has 3 lines and "\r" has 2.
TEST(MessageBoxLayoutTest, EachLineAddsOneLineHeight) {
    TBitmap oneLine;
    const TRect oneLineButton = DrawMessageBox(oneLine, "F1 - Помощь!!!");
    struct Case {
        const char* Text;
        int Lines;
    };
    const Case cases[] = {{"F1 - Помощь!!!\rEsc - Выход.", 2},
                          {"A\r\rC", 3},
                          {"\r", 2},
                          {"1\r2\r3\r4\r5\r6\r7\r8\r9\r\rx\ry", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TBitmap box;
        const TRect button = DrawMessageBox(box, c.Text);
        EXPECT_EQ(box.Height() - oneLine.Height(), (c.Lines - 1) * LineHeight());
        EXPECT_EQ(button.Top - oneLineButton.Top, (c.Lines - 1) * LineHeight());
    }
}

TEST(MessageBoxLayoutTest, TheWidestLineSetsTheWidth) {
    TBitmap shortFirst;
    TBitmap longFirst;
    TBitmap longOnly;
    DrawMessageBox(shortFirst, "F2\rОстальные стрелки - перемещение фигуры.");
    DrawMessageBox(longFirst, "Остальные стрелки - перемещение фигуры.\rF2");
    DrawMessageBox(longOnly, "Остальные стрелки - перемещение фигуры.");
    EXPECT_EQ(shortFirst.Width(), longOnly.Width());
    EXPECT_EQ(longFirst.Width(), longOnly.Width());
    EXPECT_GT(longOnly.Width(),
              longOnly.Canvas.TextWidth("Остальные стрелки - перемещение фигуры."));
}

// An empty line is a blank band one line high: the box with it is the box
// without it, with that band inserted above the last line.
TEST(MessageBoxLayoutTest, AnEmptyLineIsBlankAndKeepsItsHeight) {
    TBitmap twoLines;
    TBitmap withEmpty;
    DrawMessageBox(twoLines, "Стрелка\rСтрелка");
    DrawMessageBox(withEmpty, "Стрелка\r\rСтрелка");
    ASSERT_EQ(withEmpty.Width(), twoLines.Width());
    const int band = LineHeight();
    ASSERT_EQ(withEmpty.Height(), twoLines.Height() + band);

    int inserted = 0;
    // Stops at the first inked row of the second line, as blank rows above its letters match in
    // both boxes. The band checked from there is still blank, because the same ink sits exactly
    // one band lower.
    while (inserted < twoLines.Height() && RowsEqual(twoLines, inserted, withEmpty, inserted)) {
        ++inserted;
    }
    ASSERT_LT(inserted, twoLines.Height()) << "the second line moved down";
    for (int y = inserted; y < inserted + band; ++y) {
        for (int x = 0; x < withEmpty.Width(); ++x) {
            ASSERT_EQ(withEmpty.Pixel(x, y), Face) << x << "," << y;
        }
    }
    for (int y = inserted; y < twoLines.Height(); ++y) {
        ASSERT_TRUE(RowsEqual(twoLines, y, withEmpty, y + band)) << "row " << y;
    }
}

TEST(MessageBoxLayoutTest, DrawsTextOnTheFaceAndAFramedOkButtonCentredBelow) {
    TBitmap box;
    const TRect button = DrawMessageBox(box, "Стрелка вверх - перевернуть фигуру.");
    EXPECT_EQ(box.Pixel(0, 0), Face);
    EXPECT_EQ(box.Pixel(box.Width() - 1, box.Height() - 1), Face);
    EXPECT_GT(button.Top, 0);
    EXPECT_LT(button.Bottom, box.Height()) << "a margin below the button";
    // The difference is twice the distance between the centres; 1 allows for an odd spare pixel.
    EXPECT_LE(std::abs(button.Left + button.Right - box.Width()), 1) << "centred";

    int textInk = 0;
    for (int y = 0; y < button.Top; ++y) {
        for (int x = 0; x < box.Width(); ++x) {
            textInk += IsInk(box.Pixel(x, y));
        }
    }
    EXPECT_GT(textInk, 50);

    const TColor frame = box.Pixel(button.Left, button.Top);
    EXPECT_NE(frame, Face);
    EXPECT_EQ(box.Pixel(button.Right - 1, button.Bottom - 1), frame);
    EXPECT_EQ(box.Pixel(button.Left - 1, button.Top - 1), Face);
    // "OK": ink inside the button, centred on it.
    int inkLeft = button.Right;
    // The limits start crossed, so a button without ink leaves inkLeft above inkRight and fails
    // the check below.
    int inkRight = button.Left;
    // Skips the outermost pixels so that the frame is not taken for ink.
    for (int y = button.Top + 1; y < button.Bottom - 1; ++y) {
        for (int x = button.Left + 1; x < button.Right - 1; ++x) {
            if (IsInk(box.Pixel(x, y))) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x + 1);
            }
        }
    }
    ASSERT_LT(inkLeft, inkRight) << "the button has a label";
    // Again a doubled distance: the label may be 1.5 pixels off centre.
    EXPECT_LE(std::abs(inkLeft + inkRight - button.Left - button.Right), 3);
}

} // namespace
} // namespace falvik
