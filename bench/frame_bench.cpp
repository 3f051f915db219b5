// How long the game's hot paths take at each size factor: one frame (every
// tick and key ends with one) and a rebuild of all images (F7/F8), beside the
// floor of the pixels a frame must move at the least: clearing the client's
// pixels once and copying them once, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "model/random.h"
#include "model/well.h"
#include "platform/app/application.h"
#include "platform/backends/headless/headless_backend.h"
#include "ratio_reporter.h"
#include "window/pelgo_frm.h"

namespace {

using namespace falvik;

// A game window on the headless desktop, in the middle of a game.
TPelgoFRM& GameInProgress() {
    static std::unique_ptr<TPelgoFRM> form = [] {
        Application.Initialize(std::make_unique<HeadlessBackend>());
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

// F7 from half a step above: the images are rebuilt for exactly this factor,
// whatever the display's size would allow F8 to reach.
void BuildAtScale(TPelgoFRM& form, double scale) {
    form.Scale = scale + 0.5;
    form.DoKeyUp(VK_F7);
}

double ScaleOf(const benchmark::State& state) {
    return static_cast<double>(state.range(0));
}

void CountClientPixels(benchmark::State& state, const TPelgoFRM& form) {
    state.counters[bench::ClientWidthCounter] = form.ClientWidth();
    state.counters[bench::ClientHeightCounter] = form.ClientHeight();
}

void BM_Floor(benchmark::State& state) {
    TPelgoFRM& form = GameInProgress();
    BuildAtScale(form, ScaleOf(state));
    const std::size_t bytes =
        static_cast<std::size_t>(form.ClientWidth()) * form.ClientHeight() * sizeof(std::uint32_t);
    std::vector<std::uint32_t> from(bytes / sizeof(std::uint32_t), 0x123456);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        std::memset(from.data(), 0, bytes);
        benchmark::ClobberMemory();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    CountClientPixels(state, form);
}

void BM_FormPaint(benchmark::State& state) {
    TPelgoFRM& form = GameInProgress();
    BuildAtScale(form, ScaleOf(state));
    for (auto _ : state) {
        form.DoPaint();
        benchmark::DoNotOptimize(form.Canvas().Target().Pixel(0, 0));
    }
    CountClientPixels(state, form);
}

// F7 as the player presses it, arriving at this size from half a step above:
// every image re-sized and rebuilt, then a frame.
void BM_BuildImagesAndPaint(benchmark::State& state) {
    TPelgoFRM& form = GameInProgress();
    const double scale = ScaleOf(state);
    for (auto _ : state) {
        state.PauseTiming();
        BuildAtScale(form, scale + 0.5);
        state.ResumeTiming();
        BuildAtScale(form, scale);
        benchmark::DoNotOptimize(form.TileImage->Pixel(0, 0));
    }
    CountClientPixels(state, form);
}

void AtEachScale(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Floor)->Apply(AtEachScale);
BENCHMARK(BM_FormPaint)->Apply(AtEachScale);
BENCHMARK(BM_BuildImagesAndPaint)->Apply(AtEachScale);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    falvik::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
