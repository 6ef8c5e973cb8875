// Makes the demo: <folder>/pictures with a BMP, a JPEG and a GIF picture, and <folder>/windows
// holding the settings file that points the engine at them.
#include "demo/demo_pictures.h"
#include "demo/gif_writer.h"
#include "platform/files/profile_file.h"
#include "saverlib/main_settings.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // Exactly one argument, the folder; 2 means wrong usage, 1 any later failure.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo FOLDER\n");
        return 2;
    }
    // Offscreen, so painting and fonts work without a display; QGuiApplication must exist before
    // QPainter draws text.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Absolute, so the ImgDir written below names the pictures from anywhere.
    const QDir folder(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    const QString pictures = folder.filePath("pictures");
    const QString windows = folder.filePath("windows");
    if (!QDir().mkpath(pictures) || !QDir().mkpath(windows)) {
        std::fprintf(stderr, "make_demo: cannot create %s\n", argv[1]);
        return 1;
    }

    // One picture per format; && skips the later saves after a failed one.
    bool saved = demo::PaintScene(1024, 768, QColor(255, 140, 90), QColor(120, 60, 140), "Dawn").save(pictures + "/1 Dawn.bmp") &&
                 demo::PaintScene(1280, 720, QColor(40, 120, 220), QColor(20, 160, 170), "Sea").save(pictures + "/2 Sea.jpg", "JPEG", 90) &&
                 demo::SaveGif(demo::PaintScene(800, 600, QColor(150, 210, 120), QColor(30, 110, 50), "Forest"), pictures + "/3 Forest.gif");

    const std::string settings = (windows + "/GLOWMAR.INI").toStdString();
    const std::pair<const char*, std::string> keys[] = {
        {"ImgDir", (pictures + "/").toStdString()}, {"DelayOption", " 4"}, {"DelayFactor", " 5"}, {"ImgOrder", " 1"}, {"SeOption", " 99"}};
    // The write comes before && saved, so every key is still written after an earlier failure.
    for (const auto& [key, value] : keys) saved = platform::WriteProfileString("GLOWMAR", key, value, settings) && saved;
    // Every transition but None, chosen at random.
    for (int entry = 1; entry < saver::kEffectCount; ++entry)
        saved = platform::WriteProfileString("GLOWMAR", saver::EffectKey(entry), "-1", settings) && saved;
    // Any failed picture or key ends here, after all keys were tried.
    if (!saved) {
        std::fprintf(stderr, "make_demo: could not write the demo into %s\n", argv[1]);
        return 1;
    }
    // The windows folder is printed for whoever runs the show against these settings.
    std::printf("%s\n", windows.toLocal8Bit().constData());
    return 0;
}
