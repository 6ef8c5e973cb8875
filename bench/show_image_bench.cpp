// Loading a large photograph for the show, next to the bare decode of the same file: the
// difference is what fitting it to the screen costs.
#include "platform/forms/twips.h"
#include "saver/show/show_image_loading.h"

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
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

void BM_DecodeJpeg(benchmark::State& state) {
    const QString path = QString::fromStdString(LargeJpeg::Path());
    for (auto _ : state) {
        QImageReader reader(path);
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);

void BM_LoadShowImageFittedToFullHd(benchmark::State& state) {
    const std::string& path = LargeJpeg::Path();
    const show::ShowGeometry screen{platform::PixelsToTwips(1920), platform::PixelsToTwips(1080),
                                    platform::PixelsToTwips(1920), platform::PixelsToTwips(1080)};
    show::Engine engine;
    engine.show.ColorDepthBits = 24;
    show::ShowPictures pictures;
    for (auto _ : state) {
        show::LoadShowImage(engine, pictures, screen, path, 1, [] {});
        benchmark::DoNotOptimize(pictures.Picture1.Image().constBits());
    }
    if (pictures.Picture1.ScaleWidth() != 1620 || engine.saver.QuitFlag != 0) state.SkipWithError("not fitted");
}
BENCHMARK(BM_LoadShowImageFittedToFullHd)->Unit(benchmark::kMillisecond);

}  // namespace
