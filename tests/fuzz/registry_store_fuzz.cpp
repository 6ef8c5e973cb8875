// Feeds any bytes to the registry store's parser: a store it takes is written back as bytes that
// parse to the same values.
#include "platform/files/registry_store.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<platform::RegistryValues> values = platform::ParseRegistryStore(fuzz::AsText(data, size));
    if (values && platform::ParseRegistryStore(platform::RegistryStoreBytes(*values)) != values) std::abort();
    return 0;
}
