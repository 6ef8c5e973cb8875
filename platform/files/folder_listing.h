#pragma once
// The folder listings in place of directory searches: normal files, subfolders.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Every listing of files comes in name order, without regard to case (as SortIgnoringCase), as a
// search of a folder returned them on the system's own disks.

// The bare names of the normal files of folder: regular files and links to them, hidden ones
// included. A folder that does not exist lists no files; nothing when
// the folder is there but cannot be read. An empty folder path is the current folder.
std::optional<std::vector<std::string>> ListNormalFiles(const std::string& folder);

// A leading "." is what marks a file hidden here (left by other systems' copies: "._a.jpg").
bool IsHiddenName(std::string_view name);

// The first limit normal files of folder by name, not hidden, whose names pass test. As
// ListNormalFiles for a folder that is missing or cannot be read.
std::optional<std::vector<std::string>> ListVisibleFiles(const std::string& folder,
                                                        const std::function<bool(std::string_view)>& test,
                                                        std::size_t limit);

// ListNormalFiles without the hidden files, as a search of a folder for its files returns them.
std::optional<std::vector<std::string>> ListVisibleFiles(const std::string& folder);

// A file of a listing with its size (of the file a link names) as the listing found it.
struct ListedFile {
    std::string name;
    std::int64_t bytes;
};

// ListVisibleFiles with each file's size, looked up within the open folder; a file gone in the
// meantime is left out.
std::optional<std::vector<ListedFile>> ListVisibleFileSizes(const std::string& folder);

// The names of folder's subfolders (hidden ones too), sorted without regard to case; nothing when
// folder is not a folder or cannot be read.
std::optional<std::vector<std::string>> ListSubfolders(const std::string& folder);

// Sorts names without regard to case; names that differ only in case keep a fixed order.
void SortIgnoringCase(std::vector<std::string>& names);

// Every name in the open folder but "." and "..", from its start whatever was read of it before;
// the folder stays open.
std::vector<std::string> NamesIn(int folderFd);

}  // namespace platform
