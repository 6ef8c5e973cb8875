// Feeds any bytes to the web update's image list reader: every name it takes is a bare media
// name that the list holds.
#include "manifest.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    for (const vexorin::ManifestEntry& entry : vexorin::ParseManifest(text))
        if (!vexorin::IsAcceptedMediaName(entry.name) || text.find(entry.name) == std::string_view::npos) std::abort();
    return 0;
}
