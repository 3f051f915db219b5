/*
 * Checks the pictures the window is drawn from, down to single pixels, along with the title
 * strip's hit test and the game's icon. The pixel tests read the images at scale 1, the size a new
 * form starts at, so cells of 12 pixels and a title 204 wide appear in them as constants. The
 * tests that cover several sizes make a fresh form for each row and enlarge it with F8. The icon
 * tests need no form.
 */
#include <cstdlib>

#include "pelgo_fixture.h"
#include "window/game_icon.h"

namespace falvik {
namespace {

TEST_F(PelgoTest, ImagesFollowTheSizeFactor) {
    struct Case {
        int f8Presses;
        double scale;
        int clientW, clientH, titleH, cell, wellW, wellH, next, titleFont, backFont;
    };
    // Lengths are scaled and truncated, and the borders are added unscaled: at 1.5 the client
    // width is 300 + 4 = 304, the preview 72 + 2 = 74, and the background font 13.5 cut to 13.
    const Case cases[] = {
        {0, 1.0, 204, 282, 30, 12, 122, 242, 50, 20, 9},
        {1, 1.5, 304, 422, 45, 18, 182, 362, 74, 30, 13},
        {2, 2.0, 404, 562, 60, 24, 242, 482, 98, 40, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        // A new form for each row, so the F8 presses count from scale 1 instead of adding to those
        // of the row before.
        SetUp();
        for (int i = 0; i < c.f8Presses; ++i)
            KeyUp(VK_F8);
        EXPECT_EQ(Form->Scale, c.scale);
        EXPECT_EQ(Form->ClientWidth(), c.clientW);
        EXPECT_EQ(Form->ClientHeight(), c.clientH);
        EXPECT_EQ(Form->TitleImage->Width(), c.clientW);
        EXPECT_EQ(Form->TitleImage->Height(), c.titleH);
        EXPECT_EQ(Form->TileImage->Width(), 10 * c.cell);
        EXPECT_EQ(Form->TileImage->Height(), c.cell);
        EXPECT_EQ(Form->WellImage->Width(), c.wellW);
        EXPECT_EQ(Form->WellImage->Height(), c.wellH);
        EXPECT_EQ(Form->NextImage->Width(), c.next);
        EXPECT_EQ(Form->NextImage->Height(), c.next);
        EXPECT_EQ(Form->BackImage->Width(), c.clientW);
        EXPECT_EQ(Form->BackImage->Height(), c.clientH);
        EXPECT_EQ(Form->TitleImage->Canvas.Font.Size, c.titleFont);
        EXPECT_EQ(Form->BackImage->Canvas.Font.Size, c.backFont);
        EXPECT_EQ(Frame().Width(), c.clientW);
        EXPECT_EQ(Frame().Height(), c.clientH);
        TearDown();
    }
}

// BuildTiles draws this tile as a rectangle starting at -1, -1, so its left and top edges fall
// outside the bitmap and only the other two show.
TEST_F(PelgoTest, EmptyTileIsBlackWithTheGridLineOnItsRightAndBottom) {
    const TBitmap& tiles = *Form->TileImage;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool line = x == 11 || y == 11;
            ASSERT_EQ(tiles.Pixel(x, y), line ? ColorFromRgb(128, 128, 128) : clBlack)
                << x << "," << y;
        }
    }
}

// Channel value of gradient line k from the base toward target over 2H steps,
// in exact rational arithmetic. When k * diff is a multiple of 2H the step,
// rounded to double, may land just short of the integer: then one less in
// magnitude is right too.
bool ChannelMatches(int base, int target, int k, int H, int actual) {
    const int diff = target - base;
    const int exact = base + (k * diff) / (2 * H); // C++ division truncates toward zero
    if (actual == exact)
        return true;
    // With k 24, H 12 and a channel going from 62 to 255, the exact value is 255 but 254 also
    // passes. A channel with no difference never leaves the base, so it gets no such allowance.
    if ((k * diff) % (2 * H) == 0 && diff != 0)
        return actual == exact - (diff > 0 ? 1 : -1);
    return false;
}

TEST_F(PelgoTest, ColouredTilesAreDiagonalGradientsFromTheDarkBase) {
    const TBitmap& tiles = *Form->TileImage;
    const int H = 12;
    for (int v = 1; v <= 9; ++v) {
        const TColor target = TileColors[v];
        for (int b = 0; b < H; ++b) {
            for (int a = 0; a < H; ++a) {
                const TColor p = tiles.Pixel(12 * v + a, b);
                const int k = H + 1 + a - b;
                ASSERT_TRUE(ChannelMatches(62, RedOf(target), k, H, RedOf(p)) &&
                            ChannelMatches(62, GreenOf(target), k, H, GreenOf(p)) &&
                            ChannelMatches(62, BlueOf(target), k, H, BlueOf(p)))
                    << "tile " << v << " pixel " << a << "," << b;
                // One line, one colour.
                if (a > 0 && b > 0) {
                    // ChannelMatches may accept two values for the same k, so equality along the
                    // diagonal has to be checked separately.
                    ASSERT_EQ(p, tiles.Pixel(12 * v + a - 1, b - 1));
                }
            }
        }
    }
    struct Corner {
        int tile;
        TColor bottomLeft, topRight;
    };
    // Fixed values that leave no room for the allowance above. For red at k 2, 193 * 2 / 24 gives
    // 16 and -62 * 2 / 24 gives -5, hence 78, 57, 57; at k 24 the red channel ends at 254.
    const Corner corners[] = {
        {1, ColorFromRgb(78, 57, 57), ColorFromRgb(254, 0, 0)},
        {6, ColorFromRgb(72, 72, 72), ColorFromRgb(192, 192, 192)},
        {9, ColorFromRgb(78, 78, 78), ColorFromRgb(254, 254, 254)},
    };
    for (const Corner& c : corners) {
        EXPECT_EQ(tiles.Pixel(12 * c.tile, H - 1), c.bottomLeft) << "tile " << c.tile;
        EXPECT_EQ(tiles.Pixel(12 * c.tile + H - 1, 0), c.topRight) << "tile " << c.tile;
    }
}

TEST_F(PelgoTest, TitleIsAGreenGradientWithTheNameCentred) {
    const TBitmap& title = *Form->TitleImage;
    // Row 0 lies above the name: pure gradient, green i * 255 / 204 truncated.
    for (int i = 0; i < 204; ++i) {
        ASSERT_EQ(title.Pixel(i, 0), ColorFromRgb(0, static_cast<std::uint8_t>(i * 255 / 204), 0))
            << i;
    }
    EXPECT_EQ(title.Pixel(0, 0), clBlack);
    // The gradient has as many steps as columns, so the last column is one step short of the end:
    // 203 * 255 / 204 is 253.75, cut to 253.
    EXPECT_EQ(title.Pixel(203, 0), ColorFromRgb(0, 253, 0));

    // The name's ink: pixels that are not the gradient's colour.
    int left = title.Width(), right = -1, top = title.Height(), bottom = -1, white = 0;
    for (int y = 0; y < title.Height(); ++y) {
        for (int x = 0; x < title.Width(); ++x) {
            // Each column has a single gradient colour, so its top pixel serves as the reference
            // for the rest.
            if (title.Pixel(x, y) == title.Pixel(x, 0))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            white += title.Pixel(x, y) == clWhite;
        }
    }
    ASSERT_GE(right, 0) << "the name is missing";
    EXPECT_GT(white, 20);
    // The sum compares doubled centres, so a limit of 6 allows the ink to lie 3 pixels off centre,
    // and the 8 below allows 4.
    EXPECT_LE(std::abs((left + right + 1) - title.Width()), 6) << left << ".." << right;
    EXPECT_LE(std::abs((top + bottom + 1) - title.Height()), 8) << top << ".." << bottom;
    EXPECT_GT(right - left, 50);
}

TEST_F(PelgoTest, TheTitleStripDragsTheWindow) {
    struct Case {
        int f8Presses;
        int below;
        int result;
    };
    // The strip is 30 rows high at scale 1 and 60 at scale 2, so rows 29 and 59 are the last that
    // drag.
    const Case cases[] = {
        {0, 0, HTCAPTION},  {0, 29, HTCAPTION}, {0, 30, HTCLIENT},
        {0, 200, HTCLIENT}, {2, 59, HTCAPTION}, {2, 60, HTCLIENT},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int i = 0; i < c.f8Presses; ++i)
            KeyUp(VK_F8);
        EXPECT_EQ(Form->DoHitTest(Form->Left() + 10, Form->Top() + c.below), c.result)
            << c.below << " pixels below the top at scale " << Form->Scale;
        TearDown();
    }
}

TEST(GameIconTest, IconsShowTheWellFrameAndColouredCells) {
    for (int size : {16, 32, 256}) {
        const auto icon = MakeGameIcon(size);
        ASSERT_EQ(icon->Width(), size);
        ASSERT_EQ(icon->Height(), size);
        const int u = size / 16;
        EXPECT_EQ(icon->Pixel(0, 0), ColorFromRgb(128, 128, 128));
        EXPECT_EQ(icon->Pixel(8 * u, 15 * u), ColorFromRgb(128, 128, 128));
        EXPECT_EQ(icon->Pixel(1 * u, 13 * u), ColorFromRgb(255, 0, 0));
        EXPECT_EQ(icon->Pixel(4 * u, 7 * u), clBlack);
    }
}

// The larger icons are the same pixel art, each unit a square of pixels.
TEST(GameIconTest, LargerIconsAreTheSmallestScaledPixelForPixel) {
    const auto smallest = MakeGameIcon(16);
    for (int size : {32, 48, 64, 128, 256}) {
        const auto icon = MakeGameIcon(size);
        const int u = size / 16;
        // Integer division maps each block of u by u pixels to one pixel of the smallest icon: at
        // size 48, u is 3 and columns 45 to 47 all compare with column 15.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(icon->Pixel(x, y), smallest->Pixel(x / u, y / u))
                    << "pixel " << x << "," << y << " of the " << size << " pixel icon";
    }
}

} // namespace
} // namespace falvik
