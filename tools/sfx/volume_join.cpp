/*
 * Rebuilds a spanned installer as one file. The first volume's trailer is checked, and a new file
 * is created; then volumes are appended in number order. Before each search for the next volume
 * the dialog is prompted, and prompting repeats until a matching volume turns up or the prompt
 * returns false. A volume counts only when its trailer continues the last one appended. One that
 * becomes unreadable mid-append is cut off the joined file and asked for again.
 */
#include "tools/sfx/volume_join.h"

#include "platform/files/file_volumes.h"
#include "platform/files/removable_media.h"
#include "wizard/core/installer_settings.h"
#include "wizard/core/installer_volumes.h"

#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace sfx {

namespace {

namespace fs = std::filesystem;

// Keeps the trailer read during the search so the append uses the same one.
struct FoundVolume {
    std::string path;
    platform::VolumeTrailer trailer;
};

// The volume that follows previous, wherever a medium holds it.
std::optional<FoundVolume> FindNextVolume(const std::string& firstPath, const platform::VolumeTrailer& previous) {
    const std::string name = platform::VolumeFileName(fs::path(firstPath).filename().string(), previous.number + 1);
    // The first volume's own folder is searched before the removable media, and the first match
    // wins.
    std::vector<std::string> folders{fs::path(firstPath).parent_path().string()};
    for (const platform::RemovableMedium& medium : platform::ListRemovableMedia()) folders.push_back(medium.folder);
    for (const std::string& folder : folders) {
        const std::string path = folder + "/" + name;
        const std::optional<platform::VolumeTrailer> trailer = platform::ReadVolumeTrailer(wizard::kInstallerVolumeMagic, path);
        // Rejects a volume from another set, the same disk again, or a gap; e.g. after number 1 at
        // offset 0 with size 1400, only number 2 at offset 1400 matches.
        if (trailer && trailer->setId == previous.setId && trailer->number == previous.number + 1 &&
            trailer->offset == previous.offset + previous.size && trailer->totalSize == previous.totalSize)
            return FoundVolume{path, *trailer};
    }
    return std::nullopt;
}

}  // namespace

JoinOutcome JoinVolumes(const std::string& firstPath, const std::string& joinedPath, setup::UserDialog& dialog,
                        std::string& error) {
    const std::optional<platform::VolumeTrailer> first = platform::ReadVolumeTrailer(wizard::kInstallerVolumeMagic, firstPath);
    // Only a readable trailer numbered 1 can start a join.
    if (!first || first->number != 1) {
        error = "it is not the first disk of its set.";
        return JoinOutcome::Damaged;
    }
    // O_EXCL makes an existing joinedPath an error rather than something overwritten; 0600 limits
    // the file to its owner.
    const int fd = ::open(joinedPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot write " + joinedPath;
        return JoinOutcome::Failed;
    }
    // A volume that could not be written counts as Failed, and any other read that did not append
    // counts as Damaged.
    const auto failed = [](platform::VolumeRead read) {
        return read == platform::VolumeRead::NotWritten ? JoinOutcome::Failed : JoinOutcome::Damaged;
    };
    platform::VolumeRead read = platform::AppendVolume(firstPath, *first, fd, error);
    JoinOutcome outcome = read == platform::VolumeRead::Appended ? JoinOutcome::Joined : failed(read);
    // The loop ends once this trailer is the set's last.
    platform::VolumeTrailer joined = *first;  // the last volume appended
    while (outcome == JoinOutcome::Joined && !joined.Last()) {
        std::optional<FoundVolume> next;
        // Each search is preceded by a request, so a wrong disk produces another request.
        while (!next && dialog.Prompt(wizard::DiskRequestText(static_cast<std::int32_t>(joined.number + 1))))
            next = FindNextVolume(firstPath, joined);
        if (!next) {
            outcome = JoinOutcome::Cancelled;
            break;
        }
        read = platform::AppendVolume(next->path, next->trailer, fd, error);
        if (read == platform::VolumeRead::Appended) {
            joined = next->trailer;
        } else if (read == platform::VolumeRead::Unreadable) {
            // Taken out while it was read: what it gave is dropped and the disk asked for again.
            const auto end = static_cast<off_t>(next->trailer.offset);
            if (::ftruncate(fd, end) != 0 || ::lseek(fd, end, SEEK_SET) != end) outcome = JoinOutcome::Failed;
        } else {
            outcome = failed(read);
        }
    }
    // A close error only downgrades a successful join; an earlier outcome is kept.
    if (::close(fd) != 0 && outcome == JoinOutcome::Joined) {
        error = "cannot write " + joinedPath;
        outcome = JoinOutcome::Failed;
    }
    return outcome;
}

}  // namespace sfx
