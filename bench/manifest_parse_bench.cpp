// Reading the image list of a web update: a crafted line of commas, the worst case for finding
// the name that the line both starts and ends with, should cost time in proportion to its length.
#include "manifest.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_CraftedImageListLine(benchmark::State& state) {
    const std::string line = "\"" + std::string(static_cast<std::size_t>(state.range(0)), ',') + "b.jpg,1,BINARY\"\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(vexorin::ParseManifest(line));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(line.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CraftedImageListLine)->RangeMultiplier(4)->Range(1 << 12, 4 << 20)->Complexity();

}  // namespace
