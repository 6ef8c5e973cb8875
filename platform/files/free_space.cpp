/*
 * Answers how many bytes may still be written at a path. Normally this comes from statvfs of the
 * path's nearest existing ancestor. When the FOLDER_QUOTAS environment variable lists a folder
 * holding the path, it is that folder's quota less the bytes of the regular files already under
 * it. QuotaOf parses the variable anew on each call, and FreeBytesAt consults it first.
 */
#include "platform/files/free_space.h"

#include <cstdlib>
#include <filesystem>
#include <sys/statvfs.h>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

// The test is lexical only: /m/a holds /m/a and /m/a/x (relative "." and "x") but not /m/b
// ("../b").
bool Holds(const fs::path& folder, const fs::path& path) {
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

std::int64_t BytesUnder(const fs::path& folder) {
    std::int64_t used = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) used += static_cast<std::int64_t>(it->file_size(sizeError));
    }
    return used;
}

}  // namespace

std::optional<FolderQuota> QuotaOf(const std::string& path) {
    const char* setting = std::getenv("FOLDER_QUOTAS");
    if (!setting) return std::nullopt;
    const fs::path target = fs::path(path).lexically_normal();
    const std::string entries = setting;
    for (std::size_t start = 0; start < entries.size();) {
        const std::size_t end = std::min(entries.find(';', start), entries.size());
        const std::string entry = entries.substr(start, end - start);
        start = end + 1;
        const std::size_t colon = entry.find(':');
        if (colon == std::string::npos) continue;
        char* rest = nullptr;
        const long long bytes = std::strtoll(entry.c_str(), &rest, 10);
        // The number must run exactly up to the colon and must not be negative, or the entry is
        // skipped. The first listed folder that holds the path wins.
        if (rest != entry.c_str() + colon || bytes < 0) continue;
        const fs::path folder = fs::path(entry.substr(colon + 1)).lexically_normal();
        if (Holds(folder, target)) return FolderQuota{folder.string(), bytes};
    }
    return std::nullopt;
}

std::int64_t FreeBytesAt(const std::string& path) {
    if (const std::optional<FolderQuota> quota = QuotaOf(path))
        return std::max<std::int64_t>(quota->bytes - BytesUnder(quota->folder), 0);
    fs::path existing = fs::path(path).lexically_normal();
    std::error_code error;
    while (!existing.empty() && !fs::exists(existing, error)) existing = existing.parent_path();
    struct statvfs info {};
    if (existing.empty() || ::statvfs(existing.c_str(), &info) != 0) return -1;
    return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

}  // namespace platform
