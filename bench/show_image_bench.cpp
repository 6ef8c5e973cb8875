// Loading a large photograph for the show, next to the bare decode of the same file: the show
// decodes it at the size it is shown; and the wizard's thumbnail of it next to ImageMagick's.
#include "platform/forms/twips.h"
#include "platform/runtime/manual_clock.h"
#include "platform/runtime/process.h"
#include "saver/show/show_image_loading.h"
#include "saverlib/image_preview.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <sys/resource.h>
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

// The processor time of the whole process, its decode thread's with the rest.
double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One iteration: a bare full decode of the file, then the show's load of it fitted to a full-HD
// screen, each timed by the processor time it took; the ratio of the two is the figure that
// counts (goal: at most 0.3).
void BM_LoadShowImageAgainstFullDecode(benchmark::State& state) {
    const std::string& path = LargeJpeg::Path();
    const show::ShowGeometry screen{platform::PixelsToTwips(1920), platform::PixelsToTwips(1080),
                                    platform::PixelsToTwips(1920), platform::PixelsToTwips(1080)};
    platform::ManualClock clock({2026, 1, 1, 12, 0, 0, 0});
    show::Engine engine(&clock);
    engine.show.ColorDepthBits = 24;
    show::ShowPictures pictures;
    double decoding = 0, loading = 0;
    for (auto _ : state) {
        const double start = ProcessorSeconds();
        {
            QImageReader reader(QString::fromStdString(path));
            QImage image = reader.read();
            benchmark::DoNotOptimize(image.constBits());
        }
        const double decoded = ProcessorSeconds();
        engine.scheduler.Spawn(show::LoadShowImage(engine, pictures, screen, path, 1, [] {}));
        engine.scheduler.RunFor(std::chrono::milliseconds(0));
        benchmark::DoNotOptimize(pictures.Picture1.Image().constBits());
        decoding += decoded - start;
        loading += ProcessorSeconds() - decoded;
    }
    if (pictures.Picture1.ScaleWidth() != 1620 || engine.saver.QuitFlag != 0) state.SkipWithError("not fitted");
    const double runs = static_cast<double>(state.iterations());
    state.counters["decode_cpu_ms"] = decoding * 1e3 / runs;
    state.counters["load_fit_cpu_ms"] = loading * 1e3 / runs;
    state.counters["ratio"] = loading / decoding;
}
BENCHMARK(BM_LoadShowImageAgainstFullDecode)->Unit(benchmark::kMillisecond)->Iterations(12);

// The processor seconds of the finished children so far.
double ChildrenProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The wizard's thumbnail of the same photograph in its 185 x 145 preview area, against
// ImageMagick's thumbnail of it decoded reduced, its process start included, in turn.
void BM_PreviewAgainstImageMagickThumbnail(benchmark::State& state) {
    const std::string& path = LargeJpeg::Path();
    const std::string thumbnail = path + ".thumb.png";
    saver::ImagePreview preview(52, 240, 2775, 2175);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const double start = ProcessorSeconds();
        const std::optional<saver::PreviewPlace> place = saver::DrawImagePreview(preview, path);
        benchmark::DoNotOptimize(preview.Picture1.Image().constBits());
        ours += ProcessorSeconds() - start;
        if (!place) state.SkipWithError("no preview");
        const double before = ChildrenProcessorSeconds();
        // ImageMagick's own program: a stand-in of that name may come first on the path.
        const platform::ProcessResult convert = platform::RunProcess(
            {"/usr/bin/convert", "-define", "jpeg:size=370x290", path, "-thumbnail", "185x145", thumbnail}, {}, std::chrono::seconds(60));
        theirs += ChildrenProcessorSeconds() - before;
        if (convert.status != 0) state.SkipWithError(("convert failed (apt-get install imagemagick): " + convert.output).c_str());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["preview_cpu_ms"] = ours * 1e3 / runs;
    state.counters["imagemagick_cpu_ms"] = theirs * 1e3 / runs;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_PreviewAgainstImageMagickThumbnail)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace

// The decode's end reaches the show through the event loop, which needs the application object.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
