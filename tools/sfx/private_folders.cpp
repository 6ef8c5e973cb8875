#include "tools/sfx/private_folders.h"

#include "platform/runtime/process.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace sfx {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "installer-";

// The process that made the folder of this name; 0 when the name is not one of ours.
pid_t MakerOf(const std::string& name) {
    if (!name.starts_with(kPrefix)) return 0;
    const std::string_view rest = std::string_view(name).substr(kPrefix.size());
    pid_t pid = 0;
    const auto [end, problem] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    return problem == std::errc() && pid > 0 && end != rest.data() + rest.size() && *end == '-' ? pid : 0;
}

}  // namespace

std::string CacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache == '/') return cache;
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : "/") / ".cache").string();
}

PrivateFolder::PrivateFolder() {
    const fs::path base = CacheFolder();
    std::error_code error;
    fs::create_directories(base, error);
    std::string pattern = (base / (std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
}

PrivateFolder::~PrivateFolder() {
    std::error_code error;
    if (!path_.empty()) fs::remove_all(path_, error);
}

void RemoveLeftPrivateFolders() {
    std::error_code error;
    for (fs::directory_iterator it(CacheFolder(), error), end; !error && it != end; it.increment(error)) {
        const pid_t maker = MakerOf(it->path().filename().string());
        struct stat info {};
        // Only a real folder of this user's, never through a link.
        if (maker == 0 || platform::ProcessExists(maker) || ::lstat(it->path().c_str(), &info) != 0 ||
            !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
            continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

}  // namespace sfx
