#pragma once
// The folder listing in place of a directory search for "*.*" with normal attributes.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The bare names of the normal files of folder, in the file system's order: regular files and
// links to them, names starting with "." included (they carry no hidden attribute here). A folder
// that does not exist lists no files; nothing when the folder is there but cannot be read. An
// empty folder path is the current folder.
std::optional<std::vector<std::string>> ListNormalFiles(const std::string& folder);

}  // namespace platform
