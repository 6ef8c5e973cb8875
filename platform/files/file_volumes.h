#pragma once
// A file cut into volumes, one a medium: each volume holds a stretch of the file's bytes and ends
// in a trailer that names its set, its number and place, and the CRC of its bytes. The first
// volume starts with the file's own first bytes, so a program cut this way still starts from it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

struct VolumeTrailer {
    std::uint64_t setId = 0;
    std::uint32_t number = 1;      // 1 for the first
    std::uint64_t offset = 0;      // where its bytes start in the whole file
    std::uint64_t size = 0;        // its bytes, without the trailer
    std::uint64_t totalSize = 0;   // the whole file's
    std::uint32_t crc = 0;         // of its bytes
    bool Last() const { return offset + size == totalSize; }
};

inline constexpr std::size_t kVolumeTrailerSize = 56;

// A trailer starts with the 8 bytes of magic its writer gives (cut or padded with NULs to 8), which
// tell its sets from others; its reader gives the same.
std::string EncodeVolumeTrailer(std::string_view magic, const VolumeTrailer& trailer);
// Nothing unless the bytes are a whole trailer with this magic, its own check matches and its
// numbers agree.
std::optional<VolumeTrailer> DecodeVolumeTrailer(std::string_view magic, std::string_view bytes);
// The trailer with this magic a file ends in, or nothing.
std::optional<VolumeTrailer> ReadVolumeTrailer(std::string_view magic, const std::string& path);

// Writes the trailer's stretch of the file open at sourceFd, and the trailer, as target: under a
// temporary name, flushed to the medium, then renamed; trailer.crc is filled in.
// The file name of a volume: the first keeps the file's name, the others take its name without
// the extension and the number in three digits ("saver.exe", "saver.002", ...).
std::string VolumeFileName(const std::string& firstName, std::uint32_t number);

bool WriteVolume(std::string_view magic, int sourceFd, VolumeTrailer& trailer, const std::string& target, mode_t mode,
                 std::string& error);

enum class VolumeRead { Appended, Unreadable, Damaged, NotWritten };
// Appends the bytes of the volume at path, which ends in trailer, to outputFd. Unreadable when the
// file cannot be read whole (a medium taken out), Damaged when its bytes do not match their CRC,
// NotWritten when outputFd takes no more.
VolumeRead AppendVolume(const std::string& path, const VolumeTrailer& trailer, int outputFd, std::string& error);

}  // namespace platform
