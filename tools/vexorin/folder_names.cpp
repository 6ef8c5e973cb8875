/*
 * Resolves name within folder: an exact path wins when anything exists there, else the first entry
 * equal to it ignoring ASCII case, else the exact path for a new entry.
 */
#include "folder_names.h"


#include "platform/runtime/ascii_case.h"

#include <system_error>

namespace vexorin {

std::filesystem::path FolderEntryFor(const std::filesystem::path& folder, std::string_view name) {
    namespace fs = std::filesystem;
    const fs::path exact = folder / name;
    std::error_code error;
    // symlink_status counts a dangling link as present, and an error other than not-found also
    // returns exact.
    if (fs::symlink_status(exact, error).type() != fs::file_type::not_found) return exact;
    // The scan stops at the first iteration error; "first" follows the directory's own order.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (platform::EqualsIgnoringAsciiCase(it->path().filename().string(), name)) return it->path();
    }
    return exact;
}

}  // namespace vexorin
