#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "platform/draw/bitmap.h"
#include "support/frame_reader.h"

namespace falvik::support {

// The first frame of a stopped game at size 1, wherever it is shown: the
// title gradient's top row exactly, an empty well, a figure in the preview,
// speed and score 0. Wrap in ASSERT_NO_FATAL_FAILURE.
inline void ExpectStoppedGameStartFrame(const TBitmap& frame) {
    for (int i = 0; i < 204; ++i)
        ASSERT_EQ(frame.Pixel(i, 0), ColorFromRgb(0, static_cast<std::uint8_t>(i * 255 / 204), 0))
            << i;
    const FrameReader reader(frame);
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 20; ++r)
            ASSERT_TRUE(reader.IsEmptyCell(c, r)) << c << "," << r;
    EXPECT_TRUE(reader.PreviewHasFigure());
    EXPECT_TRUE(reader.PanelTextIs(170, "Скорость:"));
    EXPECT_TRUE(reader.SpeedIs(0));
    EXPECT_TRUE(reader.ScoreIs(0));
}

} // namespace falvik::support
