// A full-HD JPEG carrying 197 MB of comment segments, read as the show reads a picture, next to
// the toolkit's own read of the same file: the show refuses it before the decoder takes the
// comments in. The show's read comes first: a process's peak only grows.
#include "platform/files/picture_file.h"

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

constexpr int kSegments = 3150;  // of 64 KB each: 197 MB

std::string WriteCommentedJpeg(const QTemporaryDir& folder) {
    const QString plain = folder.path() + "/plain.jpg";
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(plain, "JPG");
    std::ifstream in(plain.toStdString(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string segment = "\xFF\xFE\xFF\xFF";
    segment.resize(65537, 'c');
    const std::string path = (folder.path() + "/commented.jpg").toStdString();
    std::ofstream out(path, std::ios::binary);
    out << bytes.substr(0, 2);
    for (int i = 0; i < kSegments; ++i) out << segment;
    out << bytes.substr(2);
    return path;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ReadJpegWithHugeComments(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const QTemporaryDir folder;
    const std::string path = WriteCommentedJpeg(folder);
    const double before = PeakMegabytes();
    Clock::duration ours{}, toolkit{};
    double oursPeak = 0, toolkitPeak = 0;
    bool refused = false;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        refused = !platform::ReadPicture(path, {.shownSize = [](QSize) { return QSize(1920, 1080); }}).has_value();
        ours = Clock::now() - start;
        oursPeak = PeakMegabytes();
        const Clock::time_point bare = Clock::now();
        benchmark::DoNotOptimize(QImageReader(QString::fromStdString(path)).read());
        toolkit = Clock::now() - bare;
        toolkitPeak = PeakMegabytes();
    }
    if (!refused) state.SkipWithError("the picture was read");
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    state.counters["ours_ms"] = ms(ours);
    state.counters["toolkit_ms"] = ms(toolkit);
    state.counters["ours_peak_mb_over_start"] = oursPeak - before;
    state.counters["toolkit_peak_mb_over_start"] = toolkitPeak - before;
}
BENCHMARK(BM_ReadJpegWithHugeComments)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
