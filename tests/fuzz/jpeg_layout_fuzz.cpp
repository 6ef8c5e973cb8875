// Feeds any bytes as a JPEG's headers: what the decode would hold is told for every file, never
// less than nothing.
#include "platform/files/jpeg_layout.h"
#include "tests/fuzz/fuzz_input.h"

#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = fuzz::WindowsFolder() + "/picture.jpg";
    fuzz::WriteFile(file, fuzz::AsText(data, size));
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    const platform::JpegHeldBytes held = platform::JpegDecodeHolds(fd);
    ::close(fd);
    if (held.coefficients < 0 || held.metadata < 0) std::abort();
    return 0;
}
