#include "platform/files/zip_archive.h"

#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::string_view kSignature("PK\x03\x04", 4);
constexpr std::size_t kLocalHeader = 30;
constexpr unsigned kEncryptedFlag = 0x1;
constexpr unsigned kDataDescriptorFlag = 0x8;

unsigned Get(std::string_view bytes, std::size_t at, int count) {
    unsigned value = 0;
    for (int i = 0; i < count; ++i) value |= static_cast<unsigned>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// The stored or deflated bytes as they were before, when they inflate to exactly size bytes.
std::optional<std::string> Unpacked(std::string_view packed, unsigned method, std::size_t size) {
    if (method == 0) return packed.size() == size ? std::optional<std::string>(packed) : std::nullopt;
    std::string bytes(size, '\0');
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_out = static_cast<uInt>(bytes.size());
    const int status = inflate(&stream, Z_FINISH);
    const bool whole = status == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    return whole ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
}

// The entry whose local record starts at at, when it is name, whole and within limit.
std::optional<std::string> EntryAt(std::string_view view, std::size_t at, std::string_view name, std::size_t limit) {
    if (view.size() - at < kLocalHeader) return std::nullopt;
    const unsigned flags = Get(view, at + 6, 2), method = Get(view, at + 8, 2), crc = Get(view, at + 14, 4);
    const std::size_t packedSize = Get(view, at + 18, 4), size = Get(view, at + 22, 4);
    const std::size_t nameLength = Get(view, at + 26, 2), extraLength = Get(view, at + 28, 2);
    const std::size_t start = at + kLocalHeader + nameLength + extraLength;
    if ((flags & (kDataDescriptorFlag | kEncryptedFlag)) || (method != 0 && method != Z_DEFLATED) || size > limit ||
        start > view.size() || view.size() - start < packedSize || view.substr(at + kLocalHeader, nameLength) != name)
        return std::nullopt;
    std::optional<std::string> entry = Unpacked(view.substr(start, packedSize), method, size);
    if (!entry || crc32(0, reinterpret_cast<const Bytef*>(entry->data()), static_cast<uInt>(entry->size())) != crc)
        return std::nullopt;
    return entry;
}

}  // namespace

std::optional<std::string> ReadLeadingEntry(const std::string& path, std::string_view name, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // The program in front (several megabytes in a build that carries a sanitizer's
    // instrumentation) and the entry itself are well within this.
    std::string bytes(limit + (16u << 20), '\0');
    std::size_t length = 0;
    for (ssize_t count = 1; count > 0 && length < bytes.size(); length += static_cast<std::size_t>(count))
        if ((count = ::read(fd, bytes.data() + length, bytes.size() - length)) < 0) count = 0;
    ::close(fd);
    bytes.resize(length);
    // The program in front may hold the signature too: the entry is the first record that reads whole.
    const std::string_view view(bytes);
    for (std::size_t at = view.find(kSignature); at != std::string_view::npos; at = view.find(kSignature, at + 1))
        if (std::optional<std::string> entry = EntryAt(view, at, name, limit)) return entry;
    return std::nullopt;
}

}  // namespace platform
