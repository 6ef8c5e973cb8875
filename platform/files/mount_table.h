#pragma once
// The kernel's table of mounts (/proc/self/mountinfo), as far as the removable media need it.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A file system mounted from a device file.
struct DeviceMount {
    std::string mountId;     // the mount's own number, new with each mount
    std::string majorMinor;  // the device's numbers, "8:17"
    std::string folder;      // where it is mounted
    std::string source;      // the device file, "/dev/sdb1"
};

// The mounts of device files that the table's text lists, in its order; lines of any other form
// are passed over.
std::vector<DeviceMount> DeviceMounts(std::string_view table);

}  // namespace platform
