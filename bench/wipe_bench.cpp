// One step of each wipe transition on a full-HD frame, next to one copy of the whole frame, the
// least a step that shows a new frame can cost.
#include "bench/transition_step_bench.h"
#include "saver/show/transitions/wipe_transitions.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

using benchsupport::kHeight;
using benchsupport::kWidth;
using show::TransitionScope;

// Each entry fixes the arguments of one wipe, so every iteration of its benchmark runs the same
// steps at the same size.
const benchsupport::NamedTransition kWipes[] = {
    {"PlainIn",
     [](TransitionScope& s) -> platform::Task {
         // The lambda is itself a coroutine around the call, so this entry has the Task signature
         // the table needs and finishes on its first resume.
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

// Registration runs during this file's static initialisation, before main; the flag only holds
// RegisterTransitionSteps' true, and each entry becomes BM_TransitionStep/Wipe/<name>.
const bool kWipesRegistered = benchsupport::RegisterTransitionSteps("Wipe", kWipes);

// The floor: the bytes of one full frame moved once.
void BM_FullFrameMemcpy(benchmark::State& state) {
    // One full-HD frame of four-byte pixels: 1920 × 1080 × 4 = 8,294,400 bytes per copy.
    const std::vector<std::uint32_t> from(std::size_t{kWidth} * kHeight, 0xFF336699u);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        // Without DoNotOptimize and ClobberMemory the compiler could drop a copy whose result
        // nothing reads.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullFrameMemcpy)->Unit(benchmark::kMillisecond);

// The same through the picture boxes' clipped copy.
void BM_FullFrameCopyRect(benchmark::State& state) {
    // FullHdShow puts a 1920 × 1080 gradient in Picture1 and gives Picture2 a canvas fifteen times
    // wider and taller, so the full frame at 0,0 lies inside both boxes.
    benchsupport::FullHdShow show;
    for (auto _ : state) {
        // The same bytes as the memcpy above, so the gap between the two results is what the
        // clipped copy adds.
        show.pictures.Picture2.CopyRect(show.pictures.Picture1, 0, 0, kWidth, kHeight, 0, 0);
        benchmark::DoNotOptimize(show.pictures.Picture2.Image().constBits());
    }
}
BENCHMARK(BM_FullFrameCopyRect)->Unit(benchmark::kMillisecond);

}  // namespace
