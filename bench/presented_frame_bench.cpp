// The processor time per presented frame of the real show window (offscreen platform, 1920 x 1080)
// while a Curtains or a Blinds transition brings in a full-HD picture, next to one copy of the
// whole frame, to a copy of the area a frame changed on average, and to the toolkit's floor: a
// bare window given the same paints at the same moments. Goal: at most 1.5 times the copy of the
// changed area.
#include "saver/show/form1.h"
#include "saver/show/transitions/effect_types.h"
#include "saverlib/random_numbers.h"
#include "saverlib/text_routines.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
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
        setGeometry(0, 0, kWidth, kHeight);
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
    std::vector<std::uint32_t> from(std::size_t{kWidth} * kHeight, 0x00808080u), to(from.size());
    constexpr int kCopies = 50;
    const double start = ProcessorSeconds();
    for (int i = 0; i < kCopies; ++i) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return (ProcessorSeconds() - start) / kCopies;
}

// A folder of two full-HD pictures and a Windows folder beside it, for the run.
struct ShowFolder {
    ShowFolder() {
        for (const char* name : {"a.bmp", "b.bmp"}) {
            QImage picture(kWidth, kHeight, QImage::Format_RGB32);
            for (int y = 0; y < kHeight; ++y) {
                auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
                for (int x = 0; x < kWidth; ++x) line[x] = qRgb(x * 255 / kWidth, y * 255 / kHeight, name[0] == 'a' ? 60 : 200);
            }
            picture.save(folder.filePath(QString("pics/") + name));
        }
        setenv("WINDIR", folder.filePath("windows").toLocal8Bit().constData(), 1);
    }
    std::string Pictures() const { return folder.filePath("pics/").toStdString(); }

    QTemporaryDir folder;
    bool made = QDir(folder.path()).mkpath("pics") && QDir(folder.path()).mkpath("windows");
};

// One transition of the real show window: its processor time, its paints and its last frame.
struct TransitionRun {
    bool ran = false;
    double processor = 0;
    PaintWatch watch;
    QImage frame;
};

void RunTransition(TransitionRun& run, std::int16_t type, const ShowFolder& files) {
    show::Engine engine;
    saver::SettingsState& s = engine.saver.settings;
    s.WindowsDir = saver::GetWindowsDir();
    s.AppName = "glowmar";
    s.ImageDir = files.Pictures();
    s.DelayOption = 2;
    s.DelayFactor = 5;
    s.ImgOrder = 1;
    s.SeOption = type;
    s.EffectFlags[static_cast<std::size_t>(type - 1)] = -1;
    s.EnabledEffectCount = 1;
    engine.show.ColorDepthBits = 24;
    saver::SeedRandom(engine.saver.random, "bench");

    show::Form1 form(engine, "/s");
    bool inTransition = false, done = false;
    double started = 0;
    form.observeStep = [&](const std::string& step) {
        if (step.rfind("in ", 0) == 0) {
            inTransition = true;
            started = ProcessorSeconds();
            form.installEventFilter(&run.watch);
        } else if (inTransition && step.rfind("sound", 0) == 0) {
            run.processor = ProcessorSeconds() - started;
            form.removeEventFilter(&run.watch);
            done = true;
        }
    };
    form.ShowPending = -1;
    form.SetUpShow();
    form.setWindowState(Qt::WindowNoState);
    form.setGeometry(0, 0, kWidth, kHeight);
    const QDeadlineTimer limit(std::chrono::seconds(60));
    // Waiting for events, not polling: the bench's own loop must not add to the time it measures.
    while (!done && !limit.hasExpired()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The last steps' paint comes after the transition's end.
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    run.ran = done && form.size() == QSize(kWidth, kHeight);
    run.frame = form.Frame();
    form.EndRun();
    while (form.IsLoaded()) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_PresentedFrame(benchmark::State& state, std::int16_t type) {
    static ShowFolder files;  // made once per run
    const double fullCopy = FullFrameCopySeconds();
    double processor = 0, floor = 0;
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
    const double changedShare = pixels / double(paints) / (double(kWidth) * kHeight);
    state.counters["frames"] = double(paints) / double(state.iterations());
    state.counters["cpu_per_frame_ms"] = perFrame * 1e3;
    state.counters["toolkit_floor_ms"] = floorPerFrame * 1e3;
    state.counters["vs_toolkit_floor"] = perFrame / floorPerFrame;
    state.counters["full_copy_ms"] = fullCopy * 1e3;
    state.counters["changed_copy_ms"] = fullCopy * changedShare * 1e3;
    state.counters["vs_full_copy"] = perFrame / fullCopy;
    state.counters["vs_changed_copy"] = perFrame / (fullCopy * changedShare);
}

BENCHMARK_CAPTURE(BM_PresentedFrame, Curtains, show::effect::kCurtainsSides)->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresentedFrame, Blinds, show::effect::kBlindsHorizontal)->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace

// The window needs the application object before any benchmark runs.
int main(int argc, char** argv) {
    // A full-HD screen, as the show fills it: the first picture's early decode, made for the
    // screen's size, then serves the window, as in a real run.
    QTemporaryDir screenFolder;
    const QString screens = screenFolder.filePath("screens.json");
    QFile screensFile(screens);
    if (screensFile.open(QIODevice::WriteOnly))
        screensFile.write(QByteArray(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": )") + QByteArray::number(kWidth) +
                          ", \"height\": " + QByteArray::number(kHeight) + "}]}");
    screensFile.close();
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toLocal8Bit().constData(), 0);
    setenv("MEDIA_AUDIO_SINK", "fakesink", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
