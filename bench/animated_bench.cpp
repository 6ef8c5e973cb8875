// One tick of each animated type on a full-HD screen, and the frame building that Flying Images
// and the zooms do once per picture. A tick is its copies and boxes on the form plus its passes
// through the scheduler (in virtual time: no sleeping); the zooms are timed over a whole run of
// their ticks, as each tick draws a frame of another size.
#include "bench/transition_step_bench.h"
#include "saver/show/transitions/animation_support.h"
#include "saver/show/transitions/float_transitions.h"
#include "saver/show/transitions/flying_images.h"
#include "saver/show/transitions/transitions.h"
#include "saver/show/transitions/zoom_transitions.h"
#include "saverlib/random_numbers.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>

namespace {

using benchsupport::FullHdShow;
using benchsupport::Gradient;
using benchsupport::kHeight;
using benchsupport::kWidth;
using show::TransitionScope;

using Tick = platform::Task (*)(TransitionScope&);

// The show with the form at screen size, the new picture as the loading leaves it for
// type (pictureWidth x pictureHeight), its frames built and its in-call made.
std::unique_ptr<FullHdShow> ShowOf(std::int16_t type, int pictureWidth, int pictureHeight) {
    auto show = std::make_unique<FullHdShow>();
    show::SetFormSize(show->state, {kWidth, kHeight});
    saver::SeedRandom(show->saver.random, "bench");
    show->pictures.Picture1.SetPicture(Gradient(pictureWidth, pictureHeight));
    show->scheduler.Spawn(show::PrepareEffect(show->scope, type));
    show->scheduler.RunFor(std::chrono::milliseconds(0));
    show->scheduler.Spawn(show::TransitionIn(show->scope, type, "a.bmp"));
    return show;
}

// One tick, run to its end (its pumps pass at once: the clock stands still).
void RunTick(FullHdShow& show, Tick tick) {
    show.scheduler.Spawn(tick(show.scope));
    show.scheduler.RunFor(std::chrono::milliseconds(0));
}

void BM_FloatTick(benchmark::State& state, std::int16_t type) {
    const double fraction = type == 9 ? 0.5 : 0.25;  // as the loading fits the picture
    const auto show = ShowOf(type, static_cast<int>(kWidth * fraction), static_cast<int>(kHeight * fraction));
    for (auto _ : state) {
        RunTick(*show, show::FloatTick);
        benchmark::DoNotOptimize(show->state.FormSurface.constBits());
    }
}

void BM_FlyingImagesTick(benchmark::State& state, std::int16_t type) {
    const auto show = ShowOf(type, kWidth, kHeight);
    for (int warmUp = 0; warmUp < 42; ++warmUp) RunTick(*show, show::FlyingImagesTick);  // levels filled
    std::int64_t items = 0;
    for (auto _ : state) {
        RunTick(*show, show::FlyingImagesTick);
        for (const std::int16_t count : show->state.LevelCount) items += count;
        benchmark::DoNotOptimize(show->state.FormSurface.constBits());
    }
    state.counters["items"] = static_cast<double>(items) / static_cast<double>(state.iterations());
}

// A whole run of a zoom's ticks per iteration; tick_time is the time of one of them.
void BM_ZoomTicks(benchmark::State& state, std::int16_t type, Tick tick, int ticks) {
    const auto show = ShowOf(type, kWidth, kHeight);
    show->timers.Timer7.SetEnabled(false);
    show->timers.Timer9.SetEnabled(false);
    for (auto _ : state) {
        for (int i = 0; i < ticks; ++i) RunTick(*show, tick);
        benchmark::DoNotOptimize(show->state.FormSurface.constBits());
    }
    state.counters["tick_time"] = benchmark::Counter(static_cast<double>(state.iterations()) * ticks,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The frames of one full-HD picture.
void BM_PrepareFrames(benchmark::State& state, std::int16_t type) {
    FullHdShow show;
    show::SetFormSize(show.state, {kWidth, kHeight});
    const QImage picture = Gradient(kWidth, kHeight);
    const auto prepare = [&] {
        show.pictures.Picture1.SetPicture(picture);
        show.scheduler.Spawn(type == 13 ? show::PrepareFlyingFrames(show.scope) : show::PrepareZoomFrames(show.scope, type));
        show.scheduler.RunFor(std::chrono::milliseconds(0));
    };
    // The first preparation maps the strip's memory; the show's later ones find it mapped.
    prepare();
    for (auto _ : state) prepare();
}

// A full-HD picture's whole zoom-in as the show first runs it: the preparation, then the ticks,
// each drawing the frame it shows; longest_step_ms is the processor time of the longest of these.
void BM_ZoomInFirstRun(benchmark::State& state) {
    FullHdShow show;
    show::SetFormSize(show.state, {kWidth, kHeight});
    const QImage picture = Gradient(kWidth, kHeight);
    const auto processorSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    };
    double longest = 0;
    const auto timed = [&](platform::Task task) {
        const double start = processorSeconds();
        show.scheduler.Spawn(std::move(task));
        show.scheduler.RunFor(std::chrono::milliseconds(0));
        longest = std::max(longest, processorSeconds() - start);
    };
    const auto zoomIn = [&] {
        show.pictures.Picture1.SetPicture(picture);
        timed(show::PrepareZoomFrames(show.scope, 21));
        for (int tick = 0; tick < 17; ++tick) timed(show::ZoomInTick(show.scope));
    };
    zoomIn();  // the strip is made once for pictures of one size
    longest = 0;
    for (auto _ : state) {
        zoomIn();
        benchmark::DoNotOptimize(show.state.FormSurface.constBits());
    }
    state.counters["longest_step_ms"] = longest * 1e3;
}

const bool kRegistered = [] {
    const auto add = [](const std::string& name, auto&& function, auto... arguments) {
        // Long enough runs that one slow iteration does not make the figure.
        benchmark::RegisterBenchmark(name.c_str(), function, arguments...)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
    };
    for (const std::int16_t type : {9, 15, 16}) add("BM_FloatTick/" + std::to_string(type), BM_FloatTick, type);
    for (const std::int16_t type : {13, 14}) add("BM_FlyingImagesTick/" + std::to_string(type), BM_FlyingImagesTick, type);
    add("BM_ZoomTicks/ZoomIn", BM_ZoomTicks, std::int16_t{21}, Tick{show::ZoomInTick}, 17);
    add("BM_ZoomTicks/ZoomOut", BM_ZoomTicks, std::int16_t{21}, Tick{show::ZoomOutTick}, 16);
    add("BM_ZoomTicks/CornerZoomIn1", BM_ZoomTicks, std::int16_t{22}, Tick{show::CornerZoomInTick}, 11);
    add("BM_ZoomTicks/CornerZoomIn2", BM_ZoomTicks, std::int16_t{23}, Tick{show::CornerZoomInTick}, 11);
    add("BM_ZoomTicks/CornerZoomOut", BM_ZoomTicks, std::int16_t{22}, Tick{show::CornerZoomOutTick}, 11);
    for (const std::int16_t type : {13, 21, 22}) add("BM_PrepareFrames/" + std::to_string(type), BM_PrepareFrames, type);
    add("BM_ZoomInFirstRun", BM_ZoomInFirstRun);
    return true;
}();

}  // namespace
