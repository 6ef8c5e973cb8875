/*
 * Walks a JPEG's marker segments from the start with positioned reads, summing what the decoder
 * keeps of comment, Exif and ICC segments, until a frame header gives the size and sampling
 * factors and the first scan header shows whether the whole-image coefficient buffer is needed.
 * The walk always ends at the first scan or at the first header it cannot read; in either case the
 * rest of the file is added to the metadata. A file not opening with the start-of-image marker
 * gets all zeros.
 */
#include "platform/files/jpeg_layout.h"

#include <algorithm>
#include <array>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// One frame component's horizontal and vertical sampling factors, each kept at least 1.
struct Component {
    int h = 1;  // sampling factors
    int v = 1;
};

// True only when all count bytes came back; a short read at the end of the file fails just as an
// error does.
bool ReadAt(int fd, std::int64_t offset, unsigned char* into, std::size_t count) {
    return pread(fd, into, count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
}

// Example: RoundUp(5, 2) is 6 and RoundUp(4, 2) stays 4.
int RoundUp(int value, int multiple) { return (value + multiple - 1) / multiple * multiple; }

// As the decoder allocates it: per component, its blocks rounded up to whole sampling units.
std::int64_t CoefficientBytes(int width, int height, const std::vector<Component>& components) {
    // The largest factors set the size of a full sampling unit, maxH*8 by maxV*8 pixels.
    int maxH = 1, maxV = 1;
    for (const Component& c : components) {
        maxH = std::max(maxH, c.h);
        maxV = std::max(maxV, c.v);
    }
    std::int64_t bytes = 0;
    for (const Component& c : components) {
        // Each component spans width*h/maxH by height*v/maxV pixels in 8x8 blocks, rounded up to
        // whole blocks and then to a multiple of its own factor, at 64 coefficients of 2 bytes
        // each. Example: 100x50 with one 1x1 component gives 13 by 7 blocks, 91 * 128 = 11648
        // bytes.
        const std::int64_t blocksWide = (std::int64_t{width} * c.h + maxH * 8 - 1) / (maxH * 8);
        const std::int64_t blocksHigh = (std::int64_t{height} * c.v + maxV * 8 - 1) / (maxV * 8);
        bytes += std::int64_t{RoundUp(static_cast<int>(blocksWide), c.h)} * RoundUp(static_cast<int>(blocksHigh), c.v) *
                 64 * 2;
    }
    return bytes;
}

// Per byte of a segment before the first scan, what the decoder holds of it: a comment as its own
// copy and as text twice over in two-byte characters, Exif and ICC data as its copy and one more.
// Other application segments are read past without being kept.
constexpr int kCommentHeldPerByte = 6;
int HeldPerByte(unsigned char marker) {
    if (marker == 0xFE) return kCommentHeldPerByte;
    if (marker == 0xE1 || marker == 0xE2) return 3;
    return 0;
}

// 0 when fstat fails, so charging the rest of the file then adds nothing.
std::int64_t FileSize(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : 0;
}

// The start-of-frame range less C4, C8 and CC, which share it without being frame headers.
bool IsFrameMarker(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

JpegHeldBytes JpegDecodeHolds(int fd) {
    std::array<unsigned char, 4> head{};
    if (!ReadAt(fd, 0, head.data(), 2) || head[0] != 0xFF || head[1] != 0xD8) return {};
    const std::int64_t fileSize = FileSize(fd);
    JpegHeldBytes held;
    std::int64_t at = 2;
    // Charges everything from the current offset to the end at the comment rate, on top of what
    // was already summed.
    const auto unreadable = [&] {
        held.metadata += std::max<std::int64_t>(fileSize - at, 0) * kCommentHeldPerByte;
        return held;
    };
    bool progressive = false;
    int width = 0, height = 0;
    std::vector<Component> components;
    for (;;) {
        if (!ReadAt(fd, at, head.data(), 2) || head[0] != 0xFF) return unreadable();
        const unsigned char marker = head[1];
        // Any number of fill bytes may precede a marker; each is stepped over singly.
        if (marker == 0xFF) {  // fill byte
            at += 1;
            continue;
        }
        at += 2;
        // These markers carry no length field, so only the two marker bytes are passed.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || !ReadAt(fd, at, head.data(), 2)) return unreadable();
        // The big-endian length counts its own two bytes, so the payload is length - 2; below 2 it
        // cannot hold itself.
        const int length = head[0] << 8 | head[1];
        if (length < 2) return unreadable();
        held.metadata += std::int64_t{length - 2} * HeldPerByte(marker);
        if (IsFrameMarker(marker)) {
            std::array<unsigned char, 6> frame{};
            if (!ReadAt(fd, at + 2, frame.data(), frame.size())) return unreadable();
            // A later frame header replaces the earlier size and components.
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            // The frame payload is precision, height, width and component count; each component's
            // 3-byte entry follows at 8 past the length field, its middle byte holding h in the
            // high nibble and v in the low.
            height = frame[1] << 8 | frame[2];
            width = frame[3] << 8 | frame[4];
            components.assign(frame[5], Component{});
            for (std::size_t i = 0; i < components.size(); ++i) {
                std::array<unsigned char, 3> entry{};
                if (!ReadAt(fd, at + 8 + 3 * static_cast<std::int64_t>(i), entry.data(), entry.size()))
                    return unreadable();
                // A zero factor is raised to 1 so RoundUp never gets a zero multiple.
                components[i] = {std::max(entry[1] >> 4, 1), std::max(entry[1] & 0x0F, 1)};
            }
        } else if (marker == 0xDA) {
            unsigned char scanComponents = 0;
            if (components.empty() || !ReadAt(fd, at + 2, &scanComponents, 1)) return unreadable();
            // A scan naming fewer components than the frame splits the image over several scans,
            // which needs the whole buffer just as progressive mode does; a scan before any frame
            // counts as unreadable.
            const bool severalScans = progressive || scanComponents < components.size();
            if (severalScans) held.coefficients = CoefficientBytes(width, height, components);
            // at has already passed the scan marker, so at - 2 is where it starts.
            held.metadata += std::max<std::int64_t>(fileSize - (at - 2), 0);  // from the scan's marker on
            return held;
        }
        // at still points at the length field, which the length includes.
        at += length;
    }
}

}  // namespace platform
