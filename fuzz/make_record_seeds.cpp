// Writes seed inputs for the record fuzzer: the records of games played at
// random to a few points, in progress and over. Random bytes would almost
// never make a record whose checksum and figures check.
//
// Usage: make_record_seeds DIRECTORY
#include <cstdio>
#include <string>

#include "model/game_record.h"
#include "model/random.h"
#include "model/well.h"

namespace {

using namespace falvik;

// Moves, turns and drops at random; false once the game is over.
bool PlayAStep() {
    const int x = CurFigure.X;
    const int y = CurFigure.Y;
    switch (Random(4)) {
    case 0:
        TryMove(x + (Random(2) == 0 ? -1 : 1), y, false);
        return true;
    case 1:
        TryMove(x, y, true);
        return true;
    default:
        if (TryMove(x, y + 1, false)) {
            return true;
        }
        LandFigure();
        if (TryMove(CurFigure.X, CurFigure.Y, false)) {
            return true;
        }
        StopGame();
        return false;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_record_seeds DIRECTORY\n");
        return 2;
    }
    for (int seed = 1; seed <= 8; ++seed) {
        RandSeed(static_cast<std::uint64_t>(seed));
        NewGame();
        for (int steps = 0; steps < 200 * seed && PlayAStep(); ++steps) {
        }
        const TGameRecord record = WriteGameRecord(CurrentGame());
        const std::string path = std::string(argv[1]) + "/record-" + std::to_string(seed);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr ||
            std::fwrite(record.data(), 1, record.size(), file) != record.size() ||
            std::fclose(file) != 0) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
