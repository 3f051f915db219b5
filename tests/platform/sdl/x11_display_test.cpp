/*
 * Runs a table of X display names through the parser and compares each screen number it returns.
 */
#include "platform/backends/sdl/x11_display.h"

#include <gtest/gtest.h>

namespace falvik {
namespace {

TEST(X11DisplayTest, TheScreenNumberIsReadFromTheDisplayName) {
    struct Case {
        const char* Name;
        int Screen;
    };
    const Case cases[] = {
        {":0", 0},
        {":0.0", 0},
        {":1.1", 1},
        {"host:10.2", 2},
        {"unix:3.1", 1},
        {"192.168.1.5:0", 0},
        {"192.168.1.5:0.1", 1},
        {"[::1]:0.1", 1},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenNumberOf(c.Name), c.Screen) << c.Name;
    }
}

} // namespace
} // namespace falvik
