/*
 * Cuts a file into volumes and joins them again. WriteVolume copies one stretch of an open source
 * file under a temporary name, adds the 56-byte trailer built by EncodeVolumeTrailer, and renames
 * the result into place. ReadVolumeTrailer finds and checks the trailer at a file's end through
 * DecodeVolumeTrailer. AppendVolume streams a volume's bytes onto an output and rechecks them
 * against the CRC of a trailer its caller has already read. All numbers are stored little-endian
 * through Put and Get.
 */
#include "platform/files/file_volumes.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kMagicSize = 8;
// Copy buffers are the smaller of this and the volume's size, so a small volume allocates only its
// own size.
constexpr std::size_t kChunk = 1 << 20;

// Appends the low count bytes of value, lowest first: Put(b, 0x0102, 2) adds 0x02, then 0x01.
void Put(std::string& bytes, std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reads without bounds checks, so callers use it only inside a buffer whose length they have
// already checked.
std::uint64_t Get(std::string_view bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

std::uint32_t Crc(std::uint32_t crc, const char* bytes, std::size_t count) {
    return static_cast<std::uint32_t>(::crc32(crc, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(count)));
}

bool WriteAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// Reads count bytes at offset; false on an error or a short file.
bool ReadAt(int fd, char* bytes, std::size_t count, std::uint64_t offset) {
    while (count > 0) {
        const ssize_t got = ::pread(fd, bytes, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        count -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

std::string MagicBytes(std::string_view magic) {
    std::string bytes(magic.substr(0, kMagicSize));
    bytes.resize(kMagicSize, '\0');
    return bytes;
}

}  // namespace

// Layout: magic 0-7, setId 8-15, number 16-19, offset 20-27, size 28-35, totalSize 36-43, crc
// 44-47, four zero bytes 48-51, and at 52-55 the CRC of the 52 bytes before it.
std::string EncodeVolumeTrailer(std::string_view magic, const VolumeTrailer& trailer) {
    std::string bytes = MagicBytes(magic);
    Put(bytes, trailer.setId, 8);
    Put(bytes, trailer.number, 4);
    Put(bytes, trailer.offset, 8);
    Put(bytes, trailer.size, 8);
    Put(bytes, trailer.totalSize, 8);
    Put(bytes, trailer.crc, 4);
    Put(bytes, 0, 4);
    Put(bytes, Crc(0, bytes.data(), bytes.size()), 4);
    return bytes;
}

std::optional<VolumeTrailer> DecodeVolumeTrailer(std::string_view magic, std::string_view bytes) {
    if (bytes.size() != kVolumeTrailerSize || !bytes.starts_with(MagicBytes(magic)) ||
        Get(bytes, kVolumeTrailerSize - 4, 4) != Crc(0, bytes.data(), kVolumeTrailerSize - 4) ||
        Get(bytes, kVolumeTrailerSize - 8, 4) != 0)
        return std::nullopt;
    VolumeTrailer trailer;
    trailer.setId = Get(bytes, 8, 8);
    trailer.number = static_cast<std::uint32_t>(Get(bytes, 16, 4));
    trailer.offset = Get(bytes, 20, 8);
    trailer.size = Get(bytes, 28, 8);
    trailer.totalSize = Get(bytes, 36, 8);
    trailer.crc = static_cast<std::uint32_t>(Get(bytes, 44, 4));
    // Rejects what no cut could produce: an empty volume, a stretch past the file's end, or a
    // number 1 that does not start at offset 0. The end is tested as totalSize - offset so that no
    // sum overflows. Offset 0, size 100, totalSize 100 passes only as number 1.
    if (trailer.number == 0 || trailer.size == 0 || trailer.offset > trailer.totalSize ||
        trailer.size > trailer.totalSize - trailer.offset || (trailer.number == 1) != (trailer.offset == 0))
        return std::nullopt;
    return trailer;
}

std::optional<VolumeTrailer> ReadVolumeTrailer(std::string_view magic, const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::string bytes(kVolumeTrailerSize, '\0');
    const bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      static_cast<std::uint64_t>(info.st_size) >= kVolumeTrailerSize &&
                      ReadAt(fd, bytes.data(), bytes.size(), static_cast<std::uint64_t>(info.st_size) - kVolumeTrailerSize);
    ::close(fd);
    if (!read) return std::nullopt;
    std::optional<VolumeTrailer> trailer = DecodeVolumeTrailer(magic, bytes);
    // A volume must be exactly its bytes plus the trailer, so one that was cut short or has grown
    // is refused.
    if (trailer && trailer->size + kVolumeTrailerSize != static_cast<std::uint64_t>(info.st_size)) return std::nullopt;
    return trailer;
}

std::string VolumeFileName(const std::string& firstName, std::uint32_t number) {
    if (number == 1) return firstName;
    // With no dot, or only a leading one, the whole name is kept: ".cfg" and 12 give ".cfg.012".
    // Past 999 the number takes more digits.
    const std::size_t dot = firstName.rfind('.');
    std::string digits = std::to_string(number);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return firstName.substr(0, dot == 0 ? std::string::npos : dot) + "." + digits;
}

bool WriteVolume(std::string_view magic, int sourceFd, VolumeTrailer& trailer, const std::string& target, mode_t mode,
                 std::string& error) {
    // The process id keeps concurrent writers of one target apart. The file starts as 0600 and
    // gets mode only once it is complete, and O_NOFOLLOW refuses a link at that name.
    const std::string part = target + ".part" + std::to_string(::getpid());
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot write " + target;
        return false;
    }
    std::string buffer(std::min<std::uint64_t>(kChunk, trailer.size), '\0');
    std::uint32_t crc = Crc(0, nullptr, 0);
    bool ok = true;
    for (std::uint64_t done = 0; ok && done < trailer.size;) {
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), trailer.size - done));
        // pread leaves sourceFd's own position alone, so volumes can be cut from one descriptor in
        // any order.
        ok = ReadAt(sourceFd, buffer.data(), count, trailer.offset + done) && WriteAll(fd, buffer.data(), count);
        crc = Crc(crc, buffer.data(), count);
        done += count;
    }
    trailer.crc = crc;
    const std::string tail = EncodeVolumeTrailer(magic, trailer);
    // The data is flushed to the medium before rename gives it the target's name.
    ok = ok && WriteAll(fd, tail.data(), tail.size()) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(part.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(part.c_str());
        error = "cannot write " + target;
    }
    return ok;
}

VolumeRead AppendVolume(const std::string& path, const VolumeTrailer& trailer, int outputFd, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + path;
        return VolumeRead::Unreadable;
    }
    std::string buffer(std::min<std::uint64_t>(kChunk, trailer.size), '\0');
    std::uint32_t crc = Crc(0, nullptr, 0);
    VolumeRead result = VolumeRead::Appended;
    for (std::uint64_t done = 0; result == VolumeRead::Appended && done < trailer.size;) {
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), trailer.size - done));
        // A volume's bytes start at 0 of its own file and its trailer is not copied. outputFd is
        // written at its current position, so calls join volumes in the order they are made.
        if (!ReadAt(fd, buffer.data(), count, done)) {
            error = "cannot read " + path;
            result = VolumeRead::Unreadable;
        } else if (!WriteAll(outputFd, buffer.data(), count)) {
            error = "cannot write the joined file";
            result = VolumeRead::NotWritten;
        }
        crc = Crc(crc, buffer.data(), count);
        done += count;
    }
    ::close(fd);
    // The CRC is judged only after every byte was read and written, so a read or write failure
    // keeps its own outcome.
    if (result == VolumeRead::Appended && crc != trailer.crc) {
        error = path + " is damaged (CRC mismatch)";
        result = VolumeRead::Damaged;
    }
    return result;
}

}  // namespace platform
