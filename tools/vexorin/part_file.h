#pragma once
// A download lands in a hidden temporary file of the image folder and takes its final name only
// once it is complete, so the show never meets half a picture.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vexorin {

// Removes part files that an earlier run left behind when it was killed.
void RemoveStalePartFiles(const std::filesystem::path& folder);

// Removes the part file being written, if any. Async-signal-safe: a termination handler calls it.
void RemoveActivePartFile();

// At most one part file exists at a time.
class PartFile {
public:
    explicit PartFile(const std::filesystem::path& folder);
    ~PartFile();  // a file that was not committed is removed
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool Opened() const { return fd_ >= 0; }
    bool Write(std::string_view bytes);
    std::uint64_t Size() const { return size_; }

    // Flushes the file to disk and renames it over the folder's entry for name (see FolderEntryFor).
    bool Commit(std::string_view name);

private:
    bool Close();

    std::filesystem::path folder_;
    std::string tempPath_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    bool committed_ = false;
};

}  // namespace vexorin
