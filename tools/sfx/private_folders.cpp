/*
 * Makes, removes and cleans up the installer's private folders in the cache folder. Each folder is
 * paired with a marker through platform::RunFolder. The destructor removes the folder and then its
 * marker. A later run's RemoveLeftPrivateFolders removes the pairs whose process has ended. A copy
 * relaunched by exec keeps its process id, so RemoveOwnPrivateFolder matches its folder by that
 * id.
 */
#include "tools/sfx/private_folders.h"

#include "platform/files/home_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace sfx {

namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "installer-";
// Only markers of this kind are found again by EndedRunFolders.
constexpr std::string_view kKind = "installer run 1";

// The cache folder opened, or -1.
int OpenCacheFolder() {
    std::error_code error;
    // Made first so that the open can succeed in a fresh home. Errors here are ignored, and the
    // open reports failure with -1.
    fs::create_directories(CacheFolder(), error);
    return ::open(CacheFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The folder in parent with everything in it, never through a link, then its marker.
void RemoveWithMarker(const fs::path& parent, int parentFd, const platform::RunFolder& folder) {
    struct stat info {};
    // If the folder is already gone, only its marker is removed.
    if (::fstatat(parentFd, folder.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        // A link, a file or another user's folder is left in place, together with its marker.
        if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return;
        std::error_code ignored;
        fs::remove_all(parent / folder.name, ignored);
    }
    platform::RemoveRunFolder(parentFd, folder);
}

}  // namespace

std::string CacheFolder() {
    return platform::XdgBaseFolder("XDG_CACHE_HOME", ".cache");
}

PrivateFolder::PrivateFolder() {
    const int cacheFd = OpenCacheFolder();
    if (cacheFd < 0) return;
    folder_ = platform::MakeRunFolder(cacheFd, kPrefix, kKind, {});
    // If no folder could be made, path_ stays empty.
    if (folder_) path_ = (fs::path(CacheFolder()) / folder_->name).string();
    ::close(cacheFd);
}

PrivateFolder::~PrivateFolder() {
    if (!folder_) return;
    if (const int cacheFd = OpenCacheFolder(); cacheFd >= 0) {
        RemoveWithMarker(CacheFolder(), cacheFd, *folder_);
        ::close(cacheFd);
    }
}

void RemoveOwnPrivateFolder(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    const std::string name = fs::path(path).filename().string();
    // The name must start with "installer-<this pid>-", for example "installer-4242-".
    if (!name.starts_with(kPrefix + std::to_string(::getpid()) + "-")) return;
    if (const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); parentFd >= 0) {
        // The marker sits beside the folder, named after it with ".run" added.
        RemoveWithMarker(parent, parentFd, {name, name + ".run", ::getpid(), {}});
        ::close(parentFd);
    }
}

void RemoveLeftPrivateFolders() {
    const int cacheFd = OpenCacheFolder();
    if (cacheFd < 0) return;
    // Only folders whose marker names an ended process are returned.
    for (const platform::RunFolder& folder : platform::EndedRunFolders(cacheFd, kPrefix, kKind))
        RemoveWithMarker(CacheFolder(), cacheFd, folder);
    ::close(cacheFd);
}

}  // namespace sfx
