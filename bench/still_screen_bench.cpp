// How long the screen of the real show window at 1920 x 1080 stays still within each stepped
// transition, out and in, with the type forced by its name: each paint is looked at on the screen
// (what the window's backing store holds) and counts when it changed a pixel there. The gaps run
// from the transition's start through each change to its end. A step is shown with the next
// refresh of the window (10 ms), so its frame lasts the longer of the two. Goal: no gap beyond
// twice that.
#include "bench/show_window_bench.h"
#include "bench/transition_step_bench.h"
#include "saver/show/transitions/effect_types.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using benchsupport::kScreenHeight;
using benchsupport::kScreenWidth;

// The window's refresh: it presents at most once in this time.
constexpr double kRefreshMs = 10;

// When each paint of a window changed what its screen shows, as nanoseconds of one clock. A
// paint's pixels are read from the screen when the next paint comes (or at Flush): by then the
// backing store holds them.
class ScreenWatch : public QObject {
public:
    ScreenWatch(QWidget& window, const QElapsedTimer& clock) : window_(window), clock_(clock) {
        shown_.fill(0xFF123456u);  // no pixel of the show: its first paint changes the screen
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        Flush();
        last_ = Paint{clock_.nsecsElapsed(), static_cast<QPaintEvent*>(event)->region()};
        return false;
    }

    // Looks at the screen for the last paint.
    void Flush() {
        if (!last_) return;
        const Paint paint = *std::exchange(last_, std::nullopt);
        const QRect bounds = paint.region.boundingRect() & shown_.rect();
        if (bounds.isEmpty()) return;
        const QImage screen = window_.screen()
                                  ->grabWindow(window_.winId(), bounds.x(), bounds.y(), bounds.width(), bounds.height())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
        if (screen.size() != bounds.size()) return;
        bool changed = false;
        for (const QRect& area : paint.region) {
            const QRect inside = area & bounds;
            const auto bytes = static_cast<std::size_t>(inside.width()) * 4;
            for (int y = inside.top(); y <= inside.bottom(); ++y) {
                const uchar* now = screen.constScanLine(y - bounds.y()) + (inside.x() - bounds.x()) * 4;
                uchar* before = shown_.scanLine(y) + inside.x() * 4;
                if (std::memcmp(now, before, bytes) == 0) continue;
                changed = true;
                std::memcpy(before, now, bytes);
            }
        }
        if (changed) changes.push_back(paint.at);
    }

    std::vector<qint64> changes;

private:
    struct Paint {
        qint64 at;
        QRegion region;
    };
    QWidget& window_;
    const QElapsedTimer& clock_;
    QImage shown_{kScreenWidth, kScreenHeight, QImage::Format_RGB32};
    std::optional<Paint> last_;
};

// One transition: from its step to the step after it, on the watch's clock.
struct Span {
    qint64 start = -1;
    qint64 end = -1;
};

// The gaps between the screen's changes within span, its start and end included, in ms.
std::vector<double> GapsWithin(const Span& span, const std::vector<qint64>& changes) {
    std::vector<double> gaps;
    qint64 before = span.start;
    for (const qint64 at : changes) {
        if (at <= span.start || at > span.end) continue;
        gaps.push_back(double(at - before) * 1e-6);
        before = at;
    }
    gaps.push_back(double(span.end - before) * 1e-6);
    return gaps;
}

// The out-transition of the first picture and the in-transition of the second, with the
// screen's changes over the whole show.
struct ShowRun {
    bool ran = false;
    Span out, in;
    std::vector<qint64> changes;
};

void RunShow(ShowRun& run, std::int16_t type, const benchsupport::ShowFolder& files) {
    show::Engine engine;
    benchsupport::ShowOnlyType(engine, type, files);
    show::Form1 form(engine, "/s");
    QElapsedTimer clock;
    clock.start();
    ScreenWatch watch(form, clock);
    form.installEventFilter(&watch);
    bool done = false;
    const std::string typed = " " + std::to_string(type);
    form.observeStep = [&](const std::string& step) {
        const qint64 now = clock.nsecsElapsed();
        if (step == "out" + typed) run.out.start = now;
        if (step == "stop sound" && run.out.start >= 0 && run.out.end < 0) run.out.end = now;
        if (step == "in" + typed && run.out.end >= 0) run.in.start = now;
        if (step.rfind("sound ", 0) == 0 && run.in.start >= 0 && !done) {
            run.in.end = now;
            done = true;
        }
    };
    run.ran = benchsupport::RunShowUntil(form, done);
    watch.Flush();
    form.removeEventFilter(&watch);
    run.changes = watch.changes;
    benchsupport::EndShow(form);
}

// The mean wait of a step of the procedure at the middle speed, in ms: its paced length on the
// manual clock over its steps (a step that waits nothing counts too).
double MeanStepMs(show::TransitionProcedure procedure) {
    benchsupport::FullHdShow show;
    const auto start = show.scheduler.Now();
    std::chrono::milliseconds paced{};
    show.scheduler.Spawn(procedure(show.scope), [&] { paced = show.scheduler.Now() - start; });
    show.scheduler.RunFor(std::chrono::hours(1));
    return std::chrono::duration<double, std::milli>(paced).count() / double(std::max<std::int64_t>(show.steps, 1));
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * double(values.size())))];
}

void BM_StillScreen(benchmark::State& state, std::int16_t type) {
    static benchsupport::ShowFolder files;  // made once per run
    const show::EffectProcedures& procedures = show::ProceduresOf(type);
    const double outFrame = std::max(MeanStepMs(procedures.out), kRefreshMs);
    const double inFrame = std::max(MeanStepMs(procedures.in), kRefreshMs);
    std::vector<double> outGaps, inGaps;
    for (auto _ : state) {
        ShowRun run;
        RunShow(run, type, files);
        if (!run.ran) {
            state.SkipWithError("the show did not run its out- and in-transition at 1920 x 1080");
            break;
        }
        for (const double gap : GapsWithin(run.out, run.changes)) outGaps.push_back(gap);
        for (const double gap : GapsWithin(run.in, run.changes)) inGaps.push_back(gap);
    }
    if (outGaps.empty() || inGaps.empty()) return;
    const double outLongest = *std::max_element(outGaps.begin(), outGaps.end());
    const double inLongest = *std::max_element(inGaps.begin(), inGaps.end());
    state.counters["out_frame_ms"] = outFrame;
    state.counters["out_p95_ms"] = Percentile(outGaps, 0.95);
    state.counters["out_longest_ms"] = outLongest;
    state.counters["in_frame_ms"] = inFrame;
    state.counters["in_p95_ms"] = Percentile(inGaps, 0.95);
    state.counters["in_longest_ms"] = inLongest;
    // At most 2 meets the goal.
    state.counters["vs_frame"] = std::max(outLongest / outFrame, inLongest / inFrame);
}

void RegisterSteppedTypes() {
    for (std::int16_t type = 2; type <= 25; ++type) {
        if (show::KindOfEffect(type) != show::EffectKind::Stepped) continue;
        benchmark::RegisterBenchmark(
            (std::string("BM_StillScreen/") + std::to_string(type) + "_" + benchsupport::kTypeNames[type - 1]).c_str(),
            BM_StillScreen, type)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWindowBenches(argc, argv, RegisterSteppedTypes); }
