#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <utility>

#include "platform/draw/bitmap.h"
#include "support/frame_reader.h"

namespace falvik::support {

// The well's cells that hold a tile, as (column, row).
using Cells = std::set<std::pair<int, int>>;

int TopRow(const Cells& cells);
int LeftColumn(const Cells& cells);
Cells Shifted(const Cells& cells, int dx, int dy);

// Plays the real game as the end-to-end tests of every desktop do: keys in,
// frames out. A desktop's fixture says how it presses a key and how it takes
// a screenshot of the game's client area at size 1.
class GameDriver {
public:
    virtual ~GameDriver() = default;

    // Presses and releases a key, given by its X keysym.
    virtual void Key(unsigned long keysym) = 0;
    // What the game window shows now.
    virtual const TBitmap& Shot() = 0;

    Cells Filled() { return FrameReader(Shot()).FilledCells(); }
    // Waits until the frame satisfies the check.
    bool Shows(const std::function<bool(const FrameReader&)>& check,
               std::chrono::milliseconds limit = std::chrono::seconds(3));
    // Starts a game (F2) and waits for its figure to show at the entry.
    Cells StartGame();
};

} // namespace falvik::support
