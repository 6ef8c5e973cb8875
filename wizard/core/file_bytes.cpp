/*
 * Reads a file's size with the non-throwing std::filesystem overload, so a vanished or unreadable
 * file gives nothing instead of an exception.
 */
#include "wizard/core/file_bytes.h"

#include <filesystem>
#include <system_error>

namespace wizard {

std::optional<std::int64_t> FileBytes(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    return static_cast<std::int64_t>(size);
}

}  // namespace wizard
