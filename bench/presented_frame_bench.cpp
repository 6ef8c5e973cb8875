// The processor time per presented frame of the real show window (offscreen platform, 1920 x 1080)
// while a Curtains or a Blinds transition brings in a full-HD picture, next to one copy of the
// whole frame and to a copy of the area a frame changed on average. Goal: at most 1.5 times the
// copy of the changed area.
#include "saver/show/form1.h"
#include "saver/show/transitions/effect_types.h"
#include "saverlib/random_numbers.h"
#include "saverlib/text_routines.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPaintEvent>
#include <QTemporaryDir>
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

// The paints the window gets and the pixels they cover.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        ++paints;
        for (const QRect& area : static_cast<QPaintEvent*>(event)->region()) pixels += double(area.width()) * area.height();
        return false;
    }
    int paints = 0;
    double pixels = 0;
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

void BM_PresentedFrame(benchmark::State& state, std::int16_t type) {
    static ShowFolder files;  // made once per run
    const double fullCopy = FullFrameCopySeconds();
    double processor = 0;
    int paints = 0;
    double pixels = 0;
    for (auto _ : state) {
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
        PaintWatch watch;
        bool inTransition = false, done = false;
        double started = 0;
        form.observeStep = [&](const std::string& step) {
            if (step.rfind("in ", 0) == 0) {
                inTransition = true;
                started = ProcessorSeconds();
                form.installEventFilter(&watch);
            } else if (inTransition && step.rfind("sound", 0) == 0) {
                processor += ProcessorSeconds() - started;
                form.removeEventFilter(&watch);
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
        if (!done || form.size() != QSize(kWidth, kHeight)) {
            state.SkipWithError("the transition did not run at 1920 x 1080");
            break;
        }
        paints += watch.paints;
        pixels += watch.pixels;
        form.EndRun();
        while (form.IsLoaded()) QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (paints == 0) return;
    const double perFrame = processor / paints;
    const double changedShare = pixels / paints / (double(kWidth) * kHeight);
    state.counters["frames"] = double(paints) / double(state.iterations());
    state.counters["cpu_per_frame_ms"] = perFrame * 1e3;
    state.counters["full_copy_ms"] = fullCopy * 1e3;
    state.counters["changed_copy_ms"] = fullCopy * changedShare * 1e3;
    state.counters["vs_full_copy"] = perFrame / fullCopy;
    state.counters["vs_changed_copy"] = perFrame / (fullCopy * changedShare);
}

BENCHMARK_CAPTURE(BM_PresentedFrame, Curtains, show::effect::kCurtainsSides)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresentedFrame, Blinds, show::effect::kBlindsHorizontal)->Iterations(3)->Unit(benchmark::kMillisecond);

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
