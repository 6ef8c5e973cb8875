/*
 * Writes a finished installer file across removable media as numbered volumes. Each volume carries
 * a trailer with a random set id, its number, its offset and size in the whole file and the file's
 * total size. UsableMedium picks the first listed medium with enough room, counting an old file of
 * the same volume name as room. It refuses a medium that this run already wrote to, or that holds
 * an earlier volume of this set. SpanOntoMedia asks for a disk through the caller's callback until
 * such a medium turns up, writes the next part and records the medium.
 */
#include "wizard/core/media_spanning.h"

#include "platform/files/file_volumes.h"
#include "platform/files/removable_media.h"
#include "platform/runtime/file_descriptor.h"
#include "wizard/core/installer_volumes.h"

#include <algorithm>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace wizard {

namespace {

// One entry per volume written, in order; its count gives the next volume's number.
struct Written {
    std::string identity;
};

// count 0 checks only the identities; otherwise volume files 1..count on the medium are read for a
// trailer with this set id.
bool HoldsVolumeOfSet(const platform::RemovableMedium& medium, const std::vector<Written>& written,
                      const std::string& installerName, std::uint32_t count, std::uint64_t setId) {
    if (std::any_of(written.begin(), written.end(), [&](const Written& w) { return w.identity == medium.identity; }))
        return true;
    for (std::uint32_t number = 1; number <= count; ++number) {
        const auto trailer = platform::ReadVolumeTrailer(kInstallerVolumeMagic, medium.folder + "/" + platform::VolumeFileName(installerName, number));
        if (trailer && trailer->setId == setId) return true;
    }
    return false;
}

// The first medium that can take the next volume, or nothing. The file the volume replaces (of
// an earlier set) counts as room.
std::optional<platform::RemovableMedium> UsableMedium(const std::vector<Written>& written, const std::string& installerName,
                                                      std::uint64_t setId, std::uint64_t leastBytes) {
    const auto number = static_cast<std::uint32_t>(written.size() + 1);
    for (platform::RemovableMedium medium : platform::ListRemovableMedia()) {
        // A negative free size is unknown room, and such a medium is never used.
        if (medium.freeBytes < 0) continue;
        struct stat replaced {};
        const std::string path = medium.folder + "/" + platform::VolumeFileName(installerName, number);
        // A regular file of the same volume name is deleted before writing, so its size counts as
        // room: 100 MB free plus a 40 MB old volume gives 140 MB.
        if (::lstat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode)) medium.freeBytes += replaced.st_size;
        if (static_cast<std::uint64_t>(medium.freeBytes) < leastBytes + platform::kVolumeTrailerSize) continue;
        if (!HoldsVolumeOfSet(medium, written, installerName, number - 1, setId)) return medium;
    }
    return std::nullopt;
}

}  // namespace

SpanOutcome SpanOntoMedia(const std::string& wholePath, const std::string& installerName, std::uint64_t firstBytes,
                          const std::function<bool(std::int32_t disk)>& askForDisk, SpanProgress& progress,
                          std::string& error) {
    const platform::FileDescriptor whole(::open(wholePath.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (whole.Get() < 0 || ::fstat(whole.Get(), &info) != 0) {
        error = "cannot read " + wholePath;
        return SpanOutcome::Failed;
    }
    const auto total = static_cast<std::uint64_t>(info.st_size);
    std::random_device random;
    // Two 32-bit draws, the first shifted into the upper half, tell this set's volumes apart from
    // an earlier set's.
    const std::uint64_t setId = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    std::vector<Written> written;
    SpanOutcome outcome = SpanOutcome::Written;
    for (std::uint64_t offset = 0; offset < total && outcome == SpanOutcome::Written;) {
        const auto number = static_cast<std::uint32_t>(written.size() + 1);
        // The disk number must fit the int32 that askForDisk and progress take.
        if (number > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
            error = "too many disks";
            outcome = SpanOutcome::Failed;
            break;
        }
        // The first volume must hold the stub whole, or the whole file when it is smaller:
        // firstBytes 300 KB of a 200 KB file needs 200 KB. Later volumes need only one byte.
        const std::uint64_t leastBytes = number == 1 ? std::min(firstBytes, total) : 1;
        std::optional<platform::RemovableMedium> medium;
        // Only the first disk tries an inserted medium without asking; after that a fresh request
        // always comes first.
        if (number == 1) medium = UsableMedium(written, installerName, setId, leastBytes);
        while (!medium) {
            // A missing callback or a false answer cancels; the volumes already written stay on
            // their media.
            if (!askForDisk || !askForDisk(static_cast<std::int32_t>(number))) {
                outcome = SpanOutcome::Cancelled;
                break;
            }
            medium = UsableMedium(written, installerName, setId, leastBytes);
        }
        if (!medium) break;
        platform::VolumeTrailer trailer;
        trailer.setId = setId;
        trailer.number = number;
        trailer.offset = offset;
        trailer.totalSize = total;
        // The leastBytes check guarantees that this is at least leastBytes.
        trailer.size = std::min<std::uint64_t>(total - offset,
                                               static_cast<std::uint64_t>(medium->freeBytes) - platform::kVolumeTrailerSize);
        if (progress.writing) {
            const std::uint64_t after = total - offset - trailer.size;
            // The number of later volumes, rounded up as if each later medium were this size:
            // total 10,000, size 3,000 leaves 7,000, giving (7,000+2,999)/3,000 = 3 more, 4 in
            // all.
            const std::uint64_t more = trailer.size == 0 ? 0 : (after + trailer.size - 1) / trailer.size;
            progress.writing(static_cast<std::int32_t>(number),
                             static_cast<std::int32_t>(std::min<std::uint64_t>(number + more, std::numeric_limits<std::int32_t>::max())));
        }
        const std::string path = medium->folder + "/" + platform::VolumeFileName(installerName, number);
        ::unlink(path.c_str());  // its room was counted in
        // The first volume gets execute bits as it holds the stub program.
        if (!platform::WriteVolume(kInstallerVolumeMagic, whole.Get(), trailer, path, number == 1 ? 0755 : 0644, error)) {
            outcome = SpanOutcome::Failed;
            break;
        }
        // Recording the medium makes UsableMedium refuse it for the next volume.
        written.push_back({medium->identity});
        progress.volumes = static_cast<std::int32_t>(written.size());
        offset += trailer.size;
    }
    // An empty installer writes no volume and still returns Written.
    return outcome;
}

}  // namespace wizard
