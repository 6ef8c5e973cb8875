// Feeds any name and head to the update's media kinds: the first byte splits the input into the
// name and the file's first bytes. Only a name of a media kind can start as its kind.
#include "media_type.h"
#include "tests/fuzz/fuzz_input.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input = fuzz::AsText(data + 1, size - 1);
    const std::string_view name = input.substr(0, std::min<std::size_t>(data[0], input.size()));
    const std::string_view head = input.substr(name.size(), vexorin::kMediaHeadBytes);
    if (vexorin::StartsAsItsKind(name, head) && !vexorin::HasMediaExtension(name)) std::abort();
    return 0;
}
