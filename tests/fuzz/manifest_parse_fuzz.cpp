// Feeds any bytes to the web update's image list reader: every name it takes is a bare media
// name that the list holds, and a list that is taken names at least one.
#include "manifest.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    const auto entries = vexorin::ParseManifest(text);
    if (!entries) return 0;
    if (entries->empty()) std::abort();
    for (const vexorin::ManifestEntry& entry : *entries)
        if (!vexorin::IsAcceptedMediaName(entry.name) || text.find(entry.name) == std::string_view::npos) std::abort();
    return 0;
}
