// The processor time per presented frame of the real show window at 1920 x 1080 while each of the
// 25 types, forced by name, brings in a full-HD picture (a stepped type from its start to its end,
// an animated one over its display), next to one copy of the whole frame, to a copy of the area a
// frame changed on average, and to the toolkit's floor: a bare window given the same paints at
// the same moments. Goal: at most 1.3 times the floor.
#include "saver/show/form1.h"
#include "saver/show/transitions/effect_types.h"
#include "saver/show/transitions/transition_table.h"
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
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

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
    long faults = 0;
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
    // A random choice among one enabled type: the type itself, where a type set directly may
    // run a sibling of it.
    s.SeOption = show::kRandomEffect;
    s.EffectFlags[static_cast<std::size_t>(type - 1)] = -1;
    s.EnabledEffectCount = 1;
    engine.show.ColorDepthBits = 24;
    saver::SeedRandom(engine.saver.random, "bench");

    show::Form1 form(engine, "/s");
    bool inTransition = false, done = false;
    double started = 0;
    // A stepped type ends with its in-call; an animated one runs until the next out-call.
    const bool animated = show::KindOfEffect(type) == show::EffectKind::Animated;
    const std::string endStep = animated ? "out " : "sound";
    form.observeStep = [&](const std::string& step) {
        if (done) return;  // the next picture's steps
        if (step.rfind("in ", 0) == 0) {
            if (step != "in " + std::to_string(type)) return;  // another type: not run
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
    const double changedShare = pixels / double(paints) / (double(kWidth) * kHeight);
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

// Every type by the name its box has.
constexpr const char* kTypeNames[] = {
    "None",          "CurtainsSides",        "RandomBlocksLarge",      "BlindsVertical",     "BlindsHorizontal",
    "Slides",        "RandomBlocksSmall",    "CurtainsTopBottom",      "Float",              "Diamond",
    "StripesSides",  "StripesTopBottom",     "FlyingImages",           "FlyingImagesFill",   "MultipleFloat",
    "FloatFill",     "Spiral",               "DiagonalFromTopLeft",    "DiagonalFromBottomRight", "DiagonalFromBothCorners",
    "Zoom",          "CornerZoom1",          "CornerZoom2",            "CircleOut",          "RainDrops",
};
static_assert(std::size(kTypeNames) == 25);

void RegisterEveryType() {
    for (std::int16_t type = 1; type <= 25; ++type)
        benchmark::RegisterBenchmark((std::string("BM_PresentedFrame/") + std::to_string(type) + "_" + kTypeNames[type - 1]).c_str(),
                                     BM_PresentedFrame, type)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
}

// The 1920 x 1080 screen the bench needs, on whatever platform the environment names: the
// offscreen one is given a screen file of that size (its own is smaller), any other must have it.
void UseFullHdScreen(const QString& screens) {
    QFile screensFile(screens);
    if (screensFile.open(QIODevice::WriteOnly))
        screensFile.write(QByteArray(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": )") + QByteArray::number(kWidth) +
                          ", \"height\": " + QByteArray::number(kHeight) + "}]}");
    screensFile.close();
    const char* named = std::getenv("QT_QPA_PLATFORM");
    const std::string platform = named != nullptr && *named != '\0' ? named : "offscreen";
    if (platform.rfind("offscreen", 0) != 0) return;
    const std::string options = platform.substr(std::string("offscreen").size());
    setenv("QT_QPA_PLATFORM", ("offscreen" + options + (options.empty() ? ":" : ",") + "configfile=" + screens.toStdString()).c_str(), 1);
}

}  // namespace

// The window needs the application object before any benchmark runs.
int main(int argc, char** argv) {
    // A full-HD screen, as the show fills it: the first picture's early decode, made for the
    // screen's size, then serves the window, as in a real run.
    QTemporaryDir screenFolder;
    UseFullHdScreen(screenFolder.filePath("screens.json"));
    setenv("MEDIA_AUDIO_SINK", "fakesink", 0);
    QApplication app(argc, argv);
    const QSize screen = QGuiApplication::primaryScreen() != nullptr ? QGuiApplication::primaryScreen()->size() : QSize();
    if (screen.width() < kWidth || screen.height() < kHeight) {
        std::fprintf(stderr, "the screen is %dx%d, not at least %dx%d\n", screen.width(), screen.height(), kWidth, kHeight);
        return 1;
    }
    RegisterEveryType();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
