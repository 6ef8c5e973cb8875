// Loading a large photograph for the show, next to the bare decode of the same file: the show
// decodes it at the size it is shown.
#include "platform/forms/twips.h"
#include "platform/runtime/manual_clock.h"
#include "saver/show/show_image_loading.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <string>

namespace {

// A 6000 x 4000 JPEG with smooth gradients and fine grain, as a camera's picture has; written
// once per run.
class LargeJpeg {
public:
    static const std::string& Path() {
        static const LargeJpeg file;
        return file.path_;
    }

private:
    LargeJpeg() {
        QImage image(6000, 4000, QImage::Format_RGB32);
        std::uint32_t grain = 12345;
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                grain = grain * 1664525u + 1013904223u;
                const int noise = static_cast<int>(grain >> 28) - 8;
                line[x] = qRgb(qBound(0, x * 255 / 6000 + noise, 255), qBound(0, y * 255 / 4000 + noise, 255),
                               qBound(0, 128 + noise, 255));
            }
        }
        path_ = (folder_.path() + "/large.jpg").toStdString();
        image.save(QString::fromStdString(path_), "JPG", 90);
    }

    QTemporaryDir folder_;
    std::string path_;
};

// One iteration: a bare full decode of the file, then the show's load of it fitted to a full-HD
// screen; the ratio of the two is the figure that counts (goal: at most 0.3).
void BM_LoadShowImageAgainstFullDecode(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string& path = LargeJpeg::Path();
    const show::ShowGeometry screen{platform::PixelsToTwips(1920), platform::PixelsToTwips(1080),
                                    platform::PixelsToTwips(1920), platform::PixelsToTwips(1080)};
    platform::ManualClock clock({2026, 1, 1, 12, 0, 0, 0});
    show::Engine engine(&clock);
    engine.show.ColorDepthBits = 24;
    show::ShowPictures pictures;
    Clock::duration decoding{}, loading{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        QImageReader reader(QString::fromStdString(path));
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
        const Clock::time_point decoded = Clock::now();
        engine.scheduler.Spawn(show::LoadShowImage(engine, pictures, screen, path, 1, [] {}));
        engine.scheduler.RunFor(std::chrono::milliseconds(0));
        benchmark::DoNotOptimize(pictures.Picture1.Image().constBits());
        decoding += decoded - start;
        loading += Clock::now() - decoded;
    }
    if (pictures.Picture1.ScaleWidth() != 1620 || engine.saver.QuitFlag != 0) state.SkipWithError("not fitted");
    const double runs = static_cast<double>(state.iterations());
    state.counters["decode_ms"] = std::chrono::duration<double, std::milli>(decoding).count() / runs;
    state.counters["load_fit_ms"] = std::chrono::duration<double, std::milli>(loading).count() / runs;
    state.counters["ratio"] = std::chrono::duration<double>(loading) / std::chrono::duration<double>(decoding);
}
BENCHMARK(BM_LoadShowImageAgainstFullDecode)->Unit(benchmark::kMillisecond);

}  // namespace

// The decode's end reaches the show through the event loop, which needs the application object.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
