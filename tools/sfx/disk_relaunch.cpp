#include "tools/sfx/disk_relaunch.h"

#include "platform/files/file_copy.h"
#include "tools/sfx/private_folders.h"

#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace sfx {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCopyName = "first-disk-stub";

}  // namespace

void RelaunchFromCopy(const std::string& self) {
    // The copy keeps this process and so its folder's name; the folder goes when exec fails.
    const PrivateFolder folder;
    if (folder.Path().empty()) return;
    const std::string copy = folder.Path() + "/" + kCopyName;
    if (platform::CopyWholeFile(self, copy) == platform::CopyOutcome::Copied && ::chdir(folder.Path().c_str()) == 0) {
        const char* argv[] = {copy.c_str(), kFirstDiskSwitch, self.c_str(), nullptr};
        ::execv(copy.c_str(), const_cast<char* const*>(argv));
    }
}

std::optional<std::string> FirstDiskOfCopy(int argc, char** argv) {
    if (argc != 3 || std::string_view(argv[1]) != kFirstDiskSwitch) return std::nullopt;
    return std::string(argv[2]);
}

void RemoveCopy(const std::string& self) {
    // Only a copy's own file and folder.
    if (fs::path(self).filename() != kCopyName) return;
    ::unlink(self.c_str());
    RemoveOwnPrivateFolder(fs::path(self).parent_path().string());
}

}  // namespace sfx
