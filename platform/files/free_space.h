#pragma once
// Free space of the file system that holds a path. Tests stand small media in with folders of a
// byte quota each: FOLDER_QUOTAS="bytes:/folder;bytes:/other".
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Bytes an unprivileged user may still write where path is (on its nearest folder that exists);
// -1 when that cannot be told.
std::int64_t FreeBytesAt(const std::string& path);

// The quota folder that holds path, with its quota in bytes.
struct FolderQuota {
    std::string folder;
    std::int64_t bytes = 0;
};
std::optional<FolderQuota> QuotaOf(const std::string& path);

}  // namespace platform
