// The processor time per presented frame of the real show window at 1920 x 1080 while each of the
// 25 types, forced by name, brings in a full-HD picture (a stepped type from its start to its end,
// an animated one over its display up to the next picture's load), next to one copy of the whole
// frame, to a copy of the area a frame changed on average, and to the toolkit's floor: a bare
// window given the same paints at the same moments. Goal: at most 1.3 times the floor.
#include "bench/show_window_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using benchsupport::kScreenHeight;
using benchsupport::kScreenWidth;
using benchsupport::ProcessorSeconds;

long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The paints the window gets: their areas and when they came.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        if (!since.isValid()) since.start();
        const QRegion& region = static_cast<QPaintEvent*>(event)->region();
        paints.push_back({since.nsecsElapsed(), region});
        for (const QRect& area : region) pixels += double(area.width()) * area.height();
        return false;
    }
    struct Paint {
        qint64 at;  // nanoseconds after the first
        QRegion region;
    };
    QElapsedTimer since;
    std::vector<Paint> paints;
    double pixels = 0;
};

// The toolkit's own floor: a bare window that gets the same paints at the same moments and
// draws each area from a picture, as the show window does, with nothing else to do.
class BareWindow : public QWidget {
public:
    explicit BareWindow(const QImage& picture) : picture_(picture) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(0, 0, kScreenWidth, kScreenHeight);
        show();
    }

    // The processor seconds the replay took, from its first paint asked for to its last done.
    double Replay(const std::vector<PaintWatch::Paint>& paints) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QElapsedTimer clock;
        const double start = ProcessorSeconds();
        clock.start();
        for (const PaintWatch::Paint& paint : paints) {
            const qint64 wait = (paint.at - clock.nsecsElapsed()) / 1'000'000;
            if (wait > 0) {
                bool due = false;
                QTimer::singleShot(std::chrono::milliseconds(wait), Qt::PreciseTimer, this, [&due] { due = true; });
                while (!due) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            update(paint.region);
            QApplication::processEvents();
        }
        return ProcessorSeconds() - start;
    }

private:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& area : event->region()) {
            painter.setClipRect(area);
            painter.drawImage(area.topLeft(), picture_, area);
        }
    }

    QImage picture_;
};

// One copy of a whole frame, in seconds: the floor of presenting one.
double FullFrameCopySeconds() {
    std::vector<std::uint32_t> from(std::size_t{kScreenWidth} * kScreenHeight, 0x00808080u), to(from.size());
    constexpr int kCopies = 50;
    const double start = ProcessorSeconds();
    for (int i = 0; i < kCopies; ++i) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return (ProcessorSeconds() - start) / kCopies;
}

// One transition of the real show window, its second of the type: its processor time, its paints
// and its last frame.
struct TransitionRun {
    bool ran = false;
    double processor = 0;
    long faults = 0;
    PaintWatch watch;
    QImage frame;
};

void RunTransition(TransitionRun& run, std::int16_t type, const benchsupport::ShowFolder& files) {
    show::Engine engine;
    benchsupport::ShowOnlyType(engine, type, files);
    show::Form1 form(engine, "/s");
    bool inTransition = false, done = false;
    double started = 0;
    // The show's second transition of the type: its window was painted whole and its heap holds
    // what the first picture let go, as every later transition of a show finds them.
    int seen = 0;
    // A stepped type ends with its in-call; an animated one runs until the next picture loads: its
    // decode belongs to the show, not to this picture's frames, and the bare window makes none.
    const bool animated = show::KindOfEffect(type) == show::EffectKind::Animated;
    const std::string endStep = animated ? "load " : "sound";
    form.observeStep = [&](const std::string& step) {
        if (done) return;  // the next picture's steps
        if (step.rfind("in ", 0) == 0) {
            if (step != "in " + std::to_string(type) || ++seen < 2) return;  // another type, or the first
            inTransition = true;
            run.faults = -PageFaults();
            started = ProcessorSeconds();
            form.installEventFilter(&run.watch);
        } else if (inTransition && step.rfind(endStep, 0) == 0) {
            run.processor = ProcessorSeconds() - started;
            run.faults += PageFaults();
            form.removeEventFilter(&run.watch);
            done = true;
        }
    };
    run.ran = benchsupport::RunShowUntil(form, done);
    run.frame = form.Frame();
    benchsupport::EndShow(form);
}

void BM_PresentedFrame(benchmark::State& state, std::int16_t type) {
    static benchsupport::ShowFolder files;  // made once per run
    const double fullCopy = FullFrameCopySeconds();
    double processor = 0, floor = 0;
    long faults = 0;
    std::size_t paints = 0;
    double pixels = 0;
    // A show's transitions after its first find the fonts loaded and the frames' memory mapped:
    // one transition unmeasured first, and one replay on each bare window.
    TransitionRun warmUp;
    RunTransition(warmUp, type, files);
    for (auto _ : state) {
        TransitionRun run;
        RunTransition(run, type, files);
        if (!run.ran) {
            state.SkipWithError("the transition did not run at 1920 x 1080");
            break;
        }
        processor += run.processor;
        faults += run.faults;
        paints += run.watch.paints.size();
        pixels += run.watch.pixels;
        // The show's timers are gone with it: the bare window's loop runs only its own.
        BareWindow bare(run.frame);
        bare.Replay(run.watch.paints);
        floor += bare.Replay(run.watch.paints);
    }
    if (paints == 0) return;
    const double perFrame = processor / double(paints);
    const double floorPerFrame = floor / double(paints);
    const double changedShare = pixels / double(paints) / (double(kScreenWidth) * kScreenHeight);
    state.counters["frames"] = double(paints) / double(state.iterations());
    state.counters["page_faults"] = double(faults) / double(state.iterations());
    state.counters["cpu_per_frame_ms"] = perFrame * 1e3;
    state.counters["toolkit_floor_ms"] = floorPerFrame * 1e3;
    state.counters["vs_toolkit_floor"] = perFrame / floorPerFrame;
    state.counters["full_copy_ms"] = fullCopy * 1e3;
    state.counters["changed_copy_ms"] = fullCopy * changedShare * 1e3;
    state.counters["vs_full_copy"] = perFrame / fullCopy;
    state.counters["vs_changed_copy"] = perFrame / (fullCopy * changedShare);
}

void RegisterEveryType() {
    for (std::int16_t type = 1; type <= 25; ++type)
        benchmark::RegisterBenchmark((std::string("BM_PresentedFrame/") + std::to_string(type) + "_" + benchsupport::kTypeNames[type - 1]).c_str(),
                                     BM_PresentedFrame, type)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWindowBenches(argc, argv, RegisterEveryType); }
