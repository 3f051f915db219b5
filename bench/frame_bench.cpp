// How long the game's hot paths take: one frame (every tick and key ends with
// one) and a rebuild of all images (F7/F8), beside the floor of copying a
// frame's worth of pixels, measured in the same run on the same machine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "model/random.h"
#include "model/well.h"
#include "platform/application.h"
#include "window/pelgo_frm.h"

namespace {

using namespace falvik;

// A game window on SDL's dummy video driver, in the middle of a game.
TPelgoFRM& GameInProgress() {
    static std::unique_ptr<TPelgoFRM> form = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Application.Initialize();
        InitGame();
        auto f = std::make_unique<TPelgoFRM>();
        f->DoCreate();
        f->DoKeyUp(VK_F2);
        f->tmrTimer.SetEnabled(false);
        RandSeed(1);
        for (int r = 12; r < WellRows; ++r)
            for (int c = 0; c < WellColumns; ++c)
                Well[c][r] = static_cast<std::uint8_t>(Random(10));
        Score = 12345;
        return f;
    }();
    return *form;
}

void BM_FormPaint(benchmark::State& state) {
    TPelgoFRM& form = GameInProgress();
    for (auto _ : state) {
        form.DoPaint();
        benchmark::DoNotOptimize(form.Canvas().Target().Pixel(0, 0));
    }
}
BENCHMARK(BM_FormPaint);

// F7 at the smallest size: every image rebuilt for size 1.0, then a frame.
void BM_BuildImagesAndPaint(benchmark::State& state) {
    TPelgoFRM& form = GameInProgress();
    for (auto _ : state) {
        form.DoKeyUp(VK_F7);
        benchmark::DoNotOptimize(form.TileImage->Pixel(0, 0));
    }
}
BENCHMARK(BM_BuildImagesAndPaint);

// The floor: copying one 204 x 282 frame of 32-bit pixels.
void BM_CopyFramePixels(benchmark::State& state) {
    std::vector<std::uint32_t> from(204 * 282, 0x123456), to(204 * 282);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.size() * 4));
}
BENCHMARK(BM_CopyFramePixels);

} // namespace

BENCHMARK_MAIN();
