// One step of each wipe transition on a full-HD frame, next to one copy of the whole frame, the
// least a step that shows a new frame can cost. A step is everything between two pumps: its
// copies, its paced wait and the pass through the scheduler (in virtual time: no sleeping). The
// counter paced_s is the length of the whole transition at the middle speed.
#include "platform/manual_clock.h"
#include "platform/task.h"
#include "saver/show/transition_scope.h"
#include "saver/show/wipe_transitions.h"

#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

QImage Gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = qRgb(x * 255 / width, y * 255 / height, 128);
    }
    return image;
}

struct FullHdShow {
    FullHdShow() {
        saver.settings.DelayFactor = 5;
        pictures.Picture1.SetPicture(Gradient(kWidth, kHeight));
        pictures.Picture2.SetSize(kWidth * 15, kHeight * 15);
        pictures.Picture2.PaintPicture(Gradient(kWidth, kHeight).mirrored(), 0, 0);
        pictures.Picture3.SetSize(kWidth * 15, kHeight * 15);
    }

    platform::ManualClock clock{{2026, 1, 1, 12, 0, 0, 0}};
    platform::EventScheduler scheduler{&clock};
    show::ShowPictures pictures;
    show::ShowTimers timers{scheduler};
    saver::SaverContext saver;
    show::TransitionState state;
    std::int16_t retakePointer = 0;
    std::int64_t steps = 0;
    show::TransitionScope scope{pictures, timers, scheduler, saver, retakePointer, [this] { ++steps; }, state};
};

using Wipe = platform::Task (*)(show::TransitionScope&);

void BM_WipeStep(benchmark::State& state, Wipe wipe) {
    FullHdShow show;
    std::chrono::milliseconds paced{};
    for (auto _ : state) {
        const auto start = show.scheduler.Now();
        show.scheduler.Spawn(wipe(show.scope), [&] { paced = show.scheduler.Now() - start; });
        show.scheduler.RunFor(std::chrono::hours(1));
        benchmark::DoNotOptimize(show.pictures.Picture2.Image().constBits());
    }
    const auto runs = static_cast<double>(state.iterations());
    const double stepsPerRun = std::max(1.0, static_cast<double>(show.steps) / runs);
    state.counters["steps"] = stepsPerRun;
    state.counters["step_time"] =
        benchmark::Counter(stepsPerRun * runs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["paced_s"] = std::chrono::duration<double>(paced).count();
}

using show::TransitionScope;

struct NamedWipe {
    const char* name;
    Wipe wipe;
};

const NamedWipe kWipes[] = {
    {"PlainIn",
     [](TransitionScope& s) -> platform::Task {
         show::PlainIn(s);
         co_return;
     }},
    {"PlainOut",
     [](TransitionScope& s) -> platform::Task {
         show::PlainOut(s);
         co_return;
     }},
    {"CurtainsSidesOpen", [](TransitionScope& s) { return show::CurtainsSidesOpen(s, 7, 300); }},
    {"CurtainsSidesClose", [](TransitionScope& s) { return show::CurtainsSidesClose(s, 7, 300); }},
    {"CurtainsTopBottomOpen", [](TransitionScope& s) { return show::CurtainsTopBottomOpen(s, 7, 300); }},
    {"CurtainsTopBottomClose", [](TransitionScope& s) { return show::CurtainsTopBottomClose(s, 7, 300); }},
    {"BlindsVerticalIn", [](TransitionScope& s) { return show::BlindsVerticalIn(s, 25, 10); }},
    {"BlindsVerticalOut", [](TransitionScope& s) { return show::BlindsVerticalOut(s, 25, 10); }},
    {"BlindsHorizontalIn", [](TransitionScope& s) { return show::BlindsHorizontalIn(s, 25, 10); }},
    {"BlindsHorizontalOut", [](TransitionScope& s) { return show::BlindsHorizontalOut(s, 25, 10); }},
    {"SlidesIn", [](TransitionScope& s) { return show::SlidesIn(s, 250, 100); }},
    {"SlidesOut", [](TransitionScope& s) { return show::SlidesOut(s, 5, 200); }},
    {"StripesSidesIn", [](TransitionScope& s) { return show::StripesSidesIn(s, 4, 8, 75); }},
    {"StripesSidesOut", [](TransitionScope& s) { return show::StripesSidesOut(s, 4, 8, 75); }},
    {"StripesTopBottomIn", [](TransitionScope& s) { return show::StripesTopBottomIn(s, 8, 4, 75); }},
    {"StripesTopBottomOut", [](TransitionScope& s) { return show::StripesTopBottomOut(s, 8, 4, 75); }},
};

const bool kWipesRegistered = [] {
    for (const NamedWipe& named : kWipes) {
        benchmark::RegisterBenchmark((std::string("BM_WipeStep/") + named.name).c_str(), BM_WipeStep, named.wipe)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// The floor: the bytes of one full frame moved once.
void BM_FullFrameMemcpy(benchmark::State& state) {
    const std::vector<std::uint32_t> from(std::size_t{kWidth} * kHeight, 0xFF336699u);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullFrameMemcpy)->Unit(benchmark::kMillisecond);

// The same through the picture boxes' clipped copy.
void BM_FullFrameCopyRect(benchmark::State& state) {
    FullHdShow show;
    for (auto _ : state) {
        show.pictures.Picture2.CopyRect(show.pictures.Picture1, 0, 0, kWidth, kHeight, 0, 0);
        benchmark::DoNotOptimize(show.pictures.Picture2.Image().constBits());
    }
}
BENCHMARK(BM_FullFrameCopyRect)->Unit(benchmark::kMillisecond);

}  // namespace
