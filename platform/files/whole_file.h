#pragma once
// A file read whole in one go, and a file replaced whole so that no reader ever sees it half written.
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

struct WholeFile {
    enum class State { Missing, Read, Unreadable };
    State state = State::Missing;
    std::string bytes;
    // The file's permission bits; a file that does not exist yet is made readable by its owner only.
    mode_t permissions = 0600;
};

// Settings, records and stores are small; a file beyond this is not one of them.
constexpr off_t kWholeFileLimit = 8 << 20;

// A directory, a device or a file that cannot be opened is Unreadable; a path that names nothing is Missing.
// A file larger than kWholeFileLimit is Unreadable too, and said so once on standard error.
WholeFile ReadWholeFile(const std::string& path);

// Why path is not read, when it is a file larger than kWholeFileLimit: "it holds N bytes, more
// than the 8388608 such a file may hold"; empty for any other path.
std::string TooLargeToRead(const std::string& path);

// Writes bytes to a temporary file in path's folder, flushes it to disk and renames it over path.
// On failure the temporary file is removed and path is left as it was. A symbolic link at path
// stays: the file it leads to is replaced. Temporaries that a killed writer left are removed.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, mode_t permissions);

// Removes the temporaries of path that writers killed in the middle of a write left.
void RemoveStaleTemporaries(const std::string& path);

}  // namespace platform
