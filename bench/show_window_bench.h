#pragma once
// The real show window on a 1920 x 1080 screen, with one transition type forced by its name, on a
// folder of two full-HD pictures: what the benches of the show window share.
#include "platform/runtime/memory_return.h"
#include "saver/show/engine.h"
#include "saver/show/form1.h"
#include "saver/show/transitions/transition_table.h"
#include "saverlib/random_numbers.h"
#include "saverlib/text_routines.h"

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>

namespace benchsupport {

inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;

inline double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Every type by the name its box has.
inline constexpr const char* kTypeNames[] = {
    "None",          "CurtainsSides",        "RandomBlocksLarge",      "BlindsVertical",     "BlindsHorizontal",
    "Slides",        "RandomBlocksSmall",    "CurtainsTopBottom",      "Float",              "Diamond",
    "StripesSides",  "StripesTopBottom",     "FlyingImages",           "FlyingImagesFill",   "MultipleFloat",
    "FloatFill",     "Spiral",               "DiagonalFromTopLeft",    "DiagonalFromBottomRight", "DiagonalFromBothCorners",
    "Zoom",          "CornerZoom1",          "CornerZoom2",            "CircleOut",          "RainDrops",
};
static_assert(std::size(kTypeNames) == 25);

// A folder of two full-HD pictures and a Windows folder beside it, for the run.
struct ShowFolder {
    ShowFolder() {
        for (const char* name : {"a.bmp", "b.bmp"}) {
            QImage picture(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
            for (int y = 0; y < kScreenHeight; ++y) {
                auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
                for (int x = 0; x < kScreenWidth; ++x)
                    line[x] = qRgb(x * 255 / kScreenWidth, y * 255 / kScreenHeight, name[0] == 'a' ? 60 : 200);
            }
            picture.save(folder.filePath(QString("pics/") + name));
        }
        setenv("WINDIR", folder.filePath("windows").toLocal8Bit().constData(), 1);
    }
    std::string Pictures() const { return folder.filePath("pics/").toStdString(); }

    QTemporaryDir folder;
    bool made = QDir(folder.path()).mkpath("pics") && QDir(folder.path()).mkpath("windows");
};

// The settings of a show of the folder, 2 s a picture at the middle speed, with only type ticked.
inline void ShowOnlyType(show::Engine& engine, std::int16_t type, const ShowFolder& files) {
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
}

// Starts the show in form at 1920 x 1080 and runs its events until done is set or a minute has
// passed; then the last paint, and the show's end. False when the window did not have the size.
inline bool RunShowUntil(show::Form1& form, const bool& done) {
    form.ShowPending = -1;
    form.SetUpShow();
    form.setWindowState(Qt::WindowNoState);
    form.setGeometry(0, 0, kScreenWidth, kScreenHeight);
    const QDeadlineTimer limit(std::chrono::seconds(60));
    // Waiting for events, not polling: the bench's own loop must not add to the time it measures.
    while (!done && !limit.hasExpired()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The last steps' paint comes after the transition's end.
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    return done && form.size() == QSize(kScreenWidth, kScreenHeight);
}

// Ends the show in form and lets it unload.
inline void EndShow(show::Form1& form) {
    form.EndRun();
    while (form.IsLoaded()) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The 1920 x 1080 screen the benches need, on whatever platform the environment names: the
// offscreen one is given a screen file of that size (its own is smaller), any other must have it.
inline void UseFullHdScreen(const QString& screens) {
    QFile screensFile(screens);
    if (screensFile.open(QIODevice::WriteOnly))
        screensFile.write(QByteArray(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": )") +
                          QByteArray::number(kScreenWidth) + ", \"height\": " + QByteArray::number(kScreenHeight) + "}]}");
    screensFile.close();
    const char* named = std::getenv("QT_QPA_PLATFORM");
    const std::string platform = named != nullptr && *named != '\0' ? named : "offscreen";
    if (platform.rfind("offscreen", 0) != 0) return;
    const std::string options = platform.substr(std::string("offscreen").size());
    setenv("QT_QPA_PLATFORM",
           ("offscreen" + options + (options.empty() ? ":" : ",") + "configfile=" + screens.toStdString()).c_str(), 1);
}

// The main program of a bench of the show window: the application on a full-HD screen, as the
// show fills it (the first picture's early decode, made for the screen's size, then serves the
// window, as in a real run), then the benchmarks registerBenches adds.
inline int RunWindowBenches(int argc, char** argv, void (*registerBenches)()) {
    platform::ReturnLargeBlocksWhenFreed();  // the heap as the program sets it
    QTemporaryDir screenFolder;
    UseFullHdScreen(screenFolder.filePath("screens.json"));
    setenv("MEDIA_AUDIO_SINK", "fakesink", 0);
    QApplication app(argc, argv);
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QSize screen = primary != nullptr ? primary->size() : QSize();
    if (screen.width() < kScreenWidth || screen.height() < kScreenHeight) {
        std::fprintf(stderr, "the screen is %dx%d, not at least %dx%d\n", screen.width(), screen.height(), kScreenWidth,
                     kScreenHeight);
        return 1;
    }
    registerBenches();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
