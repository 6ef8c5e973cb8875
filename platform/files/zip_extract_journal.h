#pragma once
// The journal of one extraction into a folder and how a run that ended part-way is completed or
// taken back from it. The journal is the marker of the run's staging folder in the extraction's
// root, written whole before the run changes anything: the folders the run may make and the files
// it may place, with their sizes and CRCs. The staging folder holds each new file (<i>) until it
// is put in place, the identity of that file (<i>@<inode>), a file of the folder it replaces
// (<i>.kept) and, once every file is in place, "done".
#include "platform/files/run_folder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::zip_journal {

inline constexpr const char* kPrefix = ".extraction-";
inline constexpr std::string_view kKind = "zip extraction 1";
inline constexpr const char* kDone = "done";

struct PlannedFile {
    std::string path;  // inside the root
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

struct Plan {
    std::vector<std::string> folders;  // made when missing, parents first
    std::vector<PlannedFile> files;
};

std::string Encoded(const Plan& plan);
// Nothing when the text is not a plan whose paths all stay inside the root.
std::optional<Plan> Decoded(const std::string& text);

std::string StagedName(std::size_t index);
std::string KeptName(std::size_t index);
std::string IdentityName(std::size_t index, ino_t inode);

// A run that got to "done" is completed: what it kept aside and did not place goes. Any other is
// taken back: a file in place that is the very file the run wrote goes, a file it moved aside goes
// back under its name, and the folders it made go while empty. Last the staging folder and the
// journal go. False when something has to stay: a file moved aside whose place is taken again.
// Nothing the journal does not name is touched, and every step may be repeated after a kill.
bool Settle(int rootFd, const RunFolder& staging, const Plan& plan);

// Settles the runs whose journals are in the root and whose processes are gone.
void SettleEnded(int rootFd);

}  // namespace platform::zip_journal
