// Writes seed inputs for the model fuzzer: games steered by a simple greedy
// player that keeps the well flat, each saved at its first removal of two,
// three and four rows at once. Random bytes almost never stack a well that far, so without these
// seeds the fuzzer would rarely see several rows go at once.
//
// Usage: make_seeds DIRECTORY
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/random.h"
#include "model/well.h"
#include "steps.h"

namespace {

using namespace falvik;

using fuzz::PlaceColumn;
using fuzz::PlaceTurns;

constexpr int PlaceChoices = 4 * (WellColumns + 1); // every turn and column once
constexpr int Games = 40;
constexpr int LandingsPerGame = 400;

// Turns the falling figure and moves it toward the column, as the fuzzer does.
void Steer(std::uint8_t where) {
    for (int i = 0; i < PlaceTurns(where); ++i) {
        TryMove(CurFigure.X, CurFigure.Y, true);
    }
    const int column = PlaceColumn(where);
    while (CurFigure.X != column &&
           TryMove(CurFigure.X + (column < CurFigure.X ? -1 : 1), CurFigure.Y, false)) {
    }
    while (TryMove(CurFigure.X, CurFigure.Y + 1, false)) {
    }
}

// Lower is better: height, holes and bumps are bad, removed rows good and
// several at once better still.
int Badness(int rows) {
    int heights = 0, holes = 0, bumps = 0, previous = -1;
    for (const auto& column : Well) {
        int top = 0;
        while (top < WellRows && column[top] == 0) {
            ++top;
        }
        const int height = WellRows - top;
        for (int row = top; row < WellRows; ++row) {
            holes += column[row] == 0 ? 1 : 0;
        }
        heights += height;
        bumps += previous < 0 ? 0 : (height > previous ? height - previous : previous - height);
        previous = height;
    }
    return 5 * heights + 40 * holes + 2 * bumps - 30 * rows * rows;
}

// The best place for the falling figure, tried without drawing a random number.
std::uint8_t BestPlace() {
    const TWell well = Well;
    const TFigure figure = CurFigure;
    std::uint8_t best = 0;
    int bestBadness = 0;
    for (int where = 0; where < PlaceChoices; ++where) {
        Steer(static_cast<std::uint8_t>(where));
        FixFigure();
        const int badness = Badness(DeleteFullRows());
        if (where == 0 || badness < bestBadness) {
            best = static_cast<std::uint8_t>(where);
            bestBadness = badness;
        }
        Well = well;
        CurFigure = figure;
    }
    return best;
}

void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIRECTORY\n");
        return 2;
    }
    int written = 0;
    for (std::uint64_t seed = 1; seed <= Games; ++seed) {
        // The fuzzer's input: eight bytes of seed, then F2 and the steps.
        std::vector<std::uint8_t> bytes(8);
        for (int i = 0; i < 8; ++i) {
            bytes[i] = static_cast<std::uint8_t>(seed >> (8 * i));
        }
        RandSeed(seed);
        StopGame();
        NewGame();
        bytes.push_back(fuzz::Start);
        bool saved[5] = {};
        for (int landing = 0; landing < LandingsPerGame && !Stopped; ++landing) {
            const std::uint8_t where = BestPlace();
            bytes.push_back(fuzz::Place);
            bytes.push_back(where);
            Steer(where);
            const int rows = LandFigure();
            if (!TryMove(CurFigure.X, CurFigure.Y, false)) {
                StopGame();
            }
            if (rows >= 2 && !saved[rows]) {
                saved[rows] = true;
                Write(std::string(argv[1]) + "/seed-" + std::to_string(seed) + "-" +
                          std::to_string(landing) + "-rows" + std::to_string(rows),
                      bytes);
                ++written;
            }
        }
    }
    std::printf("%d seeds written\n", written);
    return 0;
}
