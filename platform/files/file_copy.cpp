#include "platform/files/file_copy.h"

#include "platform/files/free_space.h"

#include <filesystem>
#include <system_error>

namespace platform {

CopyOutcome CopyWholeFile(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    std::error_code error;
    // A folder that stands for a small medium is full as a real one would be.
    if (QuotaOf(to)) {
        const auto size = fs::file_size(from, error);
        if (!error && static_cast<std::int64_t>(size) > FreeBytesAt(to)) return CopyOutcome::DiskFull;
    }
    if (fs::copy_file(from, to, fs::copy_options::overwrite_existing, error)) return CopyOutcome::Copied;
    const bool full = error == std::errc::no_space_on_device || error == std::errc::file_too_large;
    // What reached the target is not the file; a source that was missing touched nothing.
    if (fs::exists(from)) fs::remove(to, error);
    return full ? CopyOutcome::DiskFull : CopyOutcome::Failed;
}

}  // namespace platform
