// Feeds any text as the kernel's mount table: each mount taken is of a device file, and its
// fields come from one line of the text.
#include "platform/files/mount_table.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view table = fuzz::AsText(data, size);
    for (const platform::DeviceMount& mount : platform::DeviceMounts(table)) {
        if (!mount.source.starts_with("/dev/") || mount.mountId.empty() || mount.majorMinor.empty() ||
            mount.folder.size() > table.size() || table.find(mount.mountId) == std::string_view::npos)
            std::abort();
    }
    return 0;
}
