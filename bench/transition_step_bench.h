#pragma once
// One step of a stepped transition on a full-HD frame. A step is everything between two pumps:
// its copies, its paced wait and the pass through the scheduler (in virtual time: no sleeping).
// The counter paced_s is the length of the whole transition at the middle speed.
#include "platform/runtime/event_scheduler.h"
#include "platform/runtime/manual_clock.h"
#include "platform/runtime/task.h"
#include "saver/show/transitions/transition_scope.h"
#include "saverlib/random_numbers.h"

#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace benchsupport {

inline constexpr int kWidth = 1920;
inline constexpr int kHeight = 1080;

inline QImage Gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = qRgb(x * 255 / width, y * 255 / height, 128);
    }
    return image;
}

// The show's boxes as a display step leaves them: the new picture, the old one in the frame.
struct FullHdShow {
    FullHdShow() {
        saver.settings.DelayFactor = 5;
        saver::SeedRandom(saver.random, "bench");  // as the start-up does before any draw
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
    show::TransitionScope scope{pictures, timers, scheduler, saver, retakePointer,
                                [this](const show::ChangedAreas&) { ++steps; }, state};
};

using Transition = platform::Task (*)(show::TransitionScope&);

// Runs the whole transition per iteration; step_time is the time of one of its steps.
inline void BM_TransitionStep(benchmark::State& state, Transition transition) {
    FullHdShow show;
    std::chrono::milliseconds paced{};
    for (auto _ : state) {
        const auto start = show.scheduler.Now();
        show.scheduler.Spawn(transition(show.scope), [&] { paced = show.scheduler.Now() - start; });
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

struct NamedTransition {
    const char* name;
    Transition transition;
};

// Registers BM_TransitionStep/<family>/<name> for each.
template <std::size_t N>
bool RegisterTransitionSteps(const char* family, const NamedTransition (&transitions)[N]) {
    for (const NamedTransition& named : transitions) {
        benchmark::RegisterBenchmark((std::string("BM_TransitionStep/") + family + "/" + named.name).c_str(),
                                     BM_TransitionStep, named.transition)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}

}  // namespace benchsupport
