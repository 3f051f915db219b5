/*
 * Plays through the key and screenshot calls that a desktop's fixture supplies, and reads the
 * resulting frames as sets of cells. Each check made while waiting gets a reader over a new
 * Shot().
 */
#include "support/game_driver.h"

#include <X11/keysym.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "support/x_session.h"

namespace falvik::support {

int TopRow(const Cells& cells) {
    int top = 99;
    for (const auto& [c, r] : cells)
        top = std::min(top, r);
    return top;
}

int LeftColumn(const Cells& cells) {
    int left = 99;
    for (const auto& [c, r] : cells)
        left = std::min(left, c);
    return left;
}

Cells Shifted(const Cells& cells, int dx, int dy) {
    Cells out;
    for (const auto& [c, r] : cells)
        out.insert({c + dx, r + dy});
    return out;
}

bool GameDriver::Shows(const std::function<bool(const FrameReader&)>& check,
                       std::chrono::milliseconds limit) {
    return WaitFor([&] { return check(FrameReader(Shot())); }, limit);
}

// The cells of the last frame checked are returned even when the wait fails, because EXPECT_TRUE
// records the failure and carries on.
Cells GameDriver::StartGame() {
    Key(XK_F2);
    Cells figure;
    EXPECT_TRUE(Shows([&](const FrameReader& f) {
        figure = f.FilledCells();
        return figure.size() == 4 && TopRow(figure) <= 3;
    }));
    return figure;
}

} // namespace falvik::support
