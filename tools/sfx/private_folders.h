#pragma once
// The installer's private folders under the user's cache folder: made fresh for one run, each
// with a marker beside it that names that run's process, and removed by the run or, when it could
// not (it was killed), by a later run once that process is gone. A folder without such a marker is
// another program's, whatever its name.
#include "platform/files/run_folder.h"

#include <optional>
#include <string>

namespace sfx {

// The folder under which private folders are made: $XDG_CACHE_HOME, else ~/.cache.
std::string CacheFolder();

// A fresh folder only this user can enter, removed with the object (/tmp may forbid running
// programs, so it is under the cache folder).
class PrivateFolder {
public:
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Empty when no folder could be made.
    const std::string& Path() const { return path_; }

private:
    std::optional<platform::RunFolder> folder_;
    std::string path_;
};

// Removes the private folder at path, which this process made and left to itself when it started
// again from a copy there, and its marker.
void RemoveOwnPrivateFolder(const std::string& path);

// Removes the private folders that earlier runs left and whose process is gone.
void RemoveLeftPrivateFolders();

}  // namespace sfx
