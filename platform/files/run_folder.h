#pragma once
// A folder that one run of a program makes for itself among files that are not its own (a
// receiver's picture folder, the cache folder), so that a later run can tell it from theirs: a
// marker beside it, put under its name only once it is whole and before the folder is made,
// names the run's process and holds what the run records of its work. Nothing without such a
// marker is ever taken for a run's, whatever its name.
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

struct RunFolder {
    std::string name;    // in its parent: the prefix, the run's pid, "-" and a random token
    std::string marker;  // the folder's name and ".run"
    pid_t maker = 0;
    std::string record;  // what the run wrote into the marker
};

// Makes a fresh run folder of this process (mode 0700) in the folder parentFd, its marker first,
// holding kind and record, flushed to disk. Nothing, with errno set, when either cannot be made.
std::optional<RunFolder> MakeRunFolder(int parentFd, const std::string& prefix, std::string_view kind,
                                       const std::string& record);

// The run folders in parentFd whose run has ended: a marker of the prefix, of this user, not a
// link, whole and of kind, whose process is gone. The folder itself may be missing.
std::vector<RunFolder> EndedRunFolders(int parentFd, const std::string& prefix, std::string_view kind);

// Removes the run folder, which must be empty by now, and then its marker; false (and both stay)
// when the folder cannot be removed.
bool RemoveRunFolder(int parentFd, const RunFolder& folder);

}  // namespace platform
