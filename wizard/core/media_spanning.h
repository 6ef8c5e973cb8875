#pragma once
// Spreading a finished installer over removable media: volume after volume, each as large as the
// medium inserted can take, each medium asked for through the disk request.
#include <cstdint>
#include <functional>
#include <string>

namespace wizard {

enum class SpanOutcome { Written, Cancelled, Failed };

// Writes the installer at wholePath onto the media as installerName (later volumes after
// platform::VolumeFileName). The first medium must take the first firstBytes whole (the stub
// program); a medium that is missing, full, already used for this set or holding one of its
// volumes is asked for again. Asking is skipped for the first disk when a medium is inserted.
// Before each volume is written, writing tells its number and the set's total as this medium's
// room makes it; volumes counts the volumes written.
struct SpanProgress {
    std::function<void(std::int32_t disk, std::int32_t total)> writing;
    std::int32_t volumes = 0;
};
SpanOutcome SpanOntoMedia(const std::string& wholePath, const std::string& installerName, std::uint64_t firstBytes,
                          const std::function<bool(std::int32_t disk)>& askForDisk, SpanProgress& progress,
                          std::string& error);

}  // namespace wizard
