#pragma once

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/game_process.h"

namespace falvik::support {

// What fails outside the game's control ends it with one clear line on
// stderr and status 1.
inline void ExpectOneLineAndStatusOne(GameProcess& game, const std::string& says) {
    EXPECT_EQ(game.WaitForExit(std::chrono::seconds(10)), std::optional<int>(1));
    const std::string text = game.Stderr();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.rfind("falvik: ", 0), 0u) << text;
    EXPECT_NE(text.find(says), std::string::npos) << text;
}

} // namespace falvik::support
