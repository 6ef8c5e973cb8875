// Feeds any bytes to the decoding of an installer's settings entry. What decodes must encode to
// text that decodes to the same settings.
#include "tests/fuzz/fuzz_input.h"
#include "wizard/core/installer_settings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<wizard::InstallerSettings> settings = wizard::DecodeInstallerSettings(fuzz::AsText(data, size));
    if (settings && wizard::DecodeInstallerSettings(wizard::EncodeInstallerSettings(*settings)) != settings) std::abort();
    return 0;
}
