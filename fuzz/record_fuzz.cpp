// Reads a byte string as a kept game. A record the reader accepts must be
// the one it would write for that state, and a game the model can go on
// with: every rule of the model holds in it and while figures fall and land
// after it, until it ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/game_record.h"
#include "model/well.h"
#include "model_checks.h"

namespace {

void Check(std::span<const std::uint8_t> record) {
    using namespace falvik;
    const std::optional<TGameState> game = ReadGameRecord(record);
    if (!game) {
        return;
    }
    const TGameRecord written = WriteGameRecord(*game);
    if (!std::equal(written.begin(), written.end(), record.begin(), record.end())) {
        fuzz::Broken("an accepted record is not the one its game writes");
    }
    PutGame(*game);
    fuzz::CheckInvariants();
    // The fall timer's ticks, as the window drives them, for a few landings.
    for (int landings = 0; landings < 8;) {
        if (!TryMove(CurFigure.X, CurFigure.Y + 1, false)) {
            LandFigure();
            ++landings;
            if (!TryMove(CurFigure.X, CurFigure.Y, false)) {
                StopGame();
            }
        }
        fuzz::CheckInvariants();
    }
}

} // namespace

// The bytes as they are, and, at a record's size, with their checksum made
// right: a mutation almost never keeps it, and the checks behind it would
// go unfuzzed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace falvik;
    Check({data, size});
    if (size == GameRecordSize) {
        TGameRecord sealed(data, data + size);
        const std::uint32_t checksum =
            GameRecordChecksum(std::span(sealed).first(GameRecordSize - 4));
        for (int i = 0; i < 4; ++i) {
            sealed[GameRecordSize - 4 + i] = static_cast<std::uint8_t>(checksum >> (8 * i));
        }
        Check(sealed);
    }
    return 0;
}
