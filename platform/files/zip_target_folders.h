#pragma once
// The folders an extraction reaches inside its root, each opened once and never through a link,
// and the names each holds, by the form under which names that differ only in case or in Unicode
// normal form are equal.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class TargetFolders {
public:
    explicit TargetFolders(int rootFd) : rootFd_(rootFd) {}
    ~TargetFolders();
    TargetFolders(const TargetFolders&) = delete;
    TargetFolders& operator=(const TargetFolders&) = delete;

    // The folder at path inside the root; -1 when it is missing and not to be made, or cannot be
    // made (error says so).
    int Open(const std::string& path, bool make, std::string& error);

    // The folders of path, parents first, that are missing now.
    std::vector<std::string> Missing(const std::string& path);

    // The name in the folder at path that a file named name lands on: name itself when that exists
    // or with own, else the folder's name that matches it, if any.
    std::string Landing(const std::string& path, int fd, const std::string& name, bool own);

private:
    std::unordered_map<std::string, std::string>& Names(const std::string& path, int fd);

    int rootFd_;
    std::unordered_map<std::string, int> opened_;
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> names_;
};

// The regular file name in the folder holds exactly size bytes with this CRC.
bool HoldsBytes(int folderFd, const std::string& name, std::uint64_t size, std::uint32_t crc);

}  // namespace platform
