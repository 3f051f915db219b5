/*
 * Checks that PlaceInside, given a window's rectangle and an area, returns the top-left corner
 * that brings the window into that area.
 */
#include "platform/app/placement.h"

#include <gtest/gtest.h>

namespace falvik {
namespace {

TEST(PlacementTest, AWindowMovesTheLeastDistanceThatBringsItWholeIntoTheArea) {
    struct Case {
        const char* Name;
        TRect Window;
        TPoint Expected;
    };
    const TRect area = Rect(0, 30, 1024, 768); // a panel along the top
    // Edges run left, top, right, bottom: the window past the right edge is 304 wide, so it lands
    // at 1024 - 304 = 720. One 1100 wide cannot fit; aligning its right edge would give -76, so
    // the left edge wins at 0.
    const Case cases[] = {
        {"inside: stays", Rect(100, 100, 404, 522), {100, 100}},
        {"touching every edge: stays", Rect(0, 30, 1024, 768), {0, 30}},
        {"past the right edge", Rect(900, 100, 1204, 522), {720, 100}},
        {"past the bottom edge", Rect(100, 500, 404, 922), {100, 346}},
        {"past the bottom-right corner", Rect(820, 486, 1124, 908), {720, 346}},
        {"under the panel", Rect(100, 10, 404, 432), {100, 30}},
        {"left of the area", Rect(-50, 100, 254, 522), {0, 100}},
        {"wider than the area: its left edge shows", Rect(500, 100, 1600, 200), {0, 100}},
        {"taller than the area: its top shows", Rect(10, 500, 60, 1400), {10, 30}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceInside(c.Window, area), c.Expected) << c.Name;
    }
}

TEST(PlacementTest, ADisplayRightOfAnotherHasItsOwnEdges) {
    // Neither limit may assume an origin of 0: x stays within 1920 and 3200 - 304 = 2896.
    const TRect second = Rect(1920, 0, 3200, 1024);
    EXPECT_EQ(PlaceInside(Rect(1800, 50, 2104, 472), second), (TPoint{1920, 50}));
    EXPECT_EQ(PlaceInside(Rect(3000, 800, 3304, 1222), second), (TPoint{2896, 602}));
}

} // namespace
} // namespace falvik
