/*
 * Supplies minizip read-only file callbacks that track the read position themselves and read
 * through pread. Open allocates a ReadStream, and every other callback takes it as its handle
 * until Close frees it. Reads of a block's size or more go straight to the file. Smaller reads are
 * copied from two cached, block-aligned runs, and a miss refills the one read from less recently.
 * Any pread error sets a flag that Error reports. Writing is refused at open, and Write returns
 * zero.
 */
#include "platform/files/zip_read_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::zip_format {

namespace {

// The zip library reads an entry's directory record and then its local record and bytes far from
// it: one block stays on each.
constexpr std::size_t kBlockBytes = 1 << 16;
constexpr std::size_t kBlocks = 2;

// Bytes is empty until the block is first filled, and it is shorter than a block at the end of the
// file.
struct Block {
    std::string bytes;
    std::uint64_t start = 0;
    unsigned used = 0;  // when it was last read from, for replacing the older one
};

// Position is where the next Read starts and Seek may move it past size; reads is the counter that
// stamps Block::used.
struct ReadStream {
    int fd = -1;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    bool failed = false;
    Block blocks[kBlocks];
    unsigned reads = 0;
};

// Reads count bytes at offset into bytes; the bytes read (fewer at the end of the file).
std::size_t ReadAt(ReadStream& stream, char* bytes, std::size_t count, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < count) {
        // With pread there is no shared file offset to keep in step. A return of zero, the end of
        // the file, ends the loop with fewer bytes.
        const ssize_t got = ::pread(stream.fd, bytes + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) stream.failed = true;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// The block that holds offset, read when neither does.
const Block& BlockAt(ReadStream& stream, std::uint64_t offset) {
    // For offset 200000 the block starts at 196608, the fourth 64 KiB block.
    const std::uint64_t start = offset - offset % kBlockBytes;
    // On a miss the block with the smaller stamp is refilled, and ties keep blocks[0], so the
    // first two misses fill blocks[0] and then blocks[1].
    Block* chosen = &stream.blocks[0];
    for (Block& block : stream.blocks) {
        if (!block.bytes.empty() && block.start == start) {
            block.used = ++stream.reads;
            return block;
        }
        if (block.used < chosen->used) chosen = &block;
    }
    // The block is sized whole for the read, then cut to what pread returned; past the end of the
    // file it ends up empty.
    chosen->bytes.resize(kBlockBytes);
    chosen->bytes.resize(ReadAt(stream, chosen->bytes.data(), kBlockBytes, start));
    chosen->start = start;
    chosen->used = ++stream.reads;
    return *chosen;
}

voidpf ZCALLBACK Open(voidpf, const void* filename, int mode) {
    if (!filename || (mode & ZLIB_FILEFUNC_MODE_WRITE)) return nullptr;
    const int fd = ::open(static_cast<const char*>(filename), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    auto* stream = new ReadStream;
    stream->fd = fd;
    stream->size = static_cast<std::uint64_t>(info.st_size);
    return stream;
}

uLong ZCALLBACK Read(voidpf, voidpf opaque, void* bytes, uLong count) {
    ReadStream& stream = *static_cast<ReadStream*>(opaque);
    auto* out = static_cast<char*>(bytes);
    std::size_t done = 0;
    // A large read bypasses the cache, and its bytes are not kept.
    if (count >= kBlockBytes) {
        done = ReadAt(stream, out, count, stream.position);
    } else {
        while (done < count) {
            const Block& block = BlockAt(stream, stream.position + done);
            const std::uint64_t from = stream.position + done - block.start;
            if (from >= block.bytes.size()) break;  // the end of the file
            const std::size_t part = std::min<std::size_t>(count - done, block.bytes.size() - from);
            std::memcpy(out + done, block.bytes.data() + from, part);
            done += part;
        }
    }
    stream.position += done;
    return static_cast<uLong>(done);
}

uLong ZCALLBACK Write(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK Tell(voidpf, voidpf opaque) { return static_cast<ReadStream*>(opaque)->position; }

long ZCALLBACK Seek(voidpf, voidpf opaque, ZPOS64_T offset, int origin) {
    ReadStream& stream = *static_cast<ReadStream*>(opaque);
    std::uint64_t base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
        case ZLIB_FILEFUNC_SEEK_CUR: base = stream.position; break;
        case ZLIB_FILEFUNC_SEEK_END: base = stream.size; break;
        default: return -1;
    }
    // Nothing is checked against size: past the end, later reads simply return zero bytes.
    stream.position = base + offset;
    return 0;
}

int ZCALLBACK Close(voidpf, voidpf opaque) {
    auto* stream = static_cast<ReadStream*>(opaque);
    // The stream is freed even when close fails, and the close result is passed back.
    const int closed = ::close(stream->fd);
    delete stream;
    return closed;
}

int ZCALLBACK Error(voidpf, voidpf opaque) { return static_cast<ReadStream*>(opaque)->failed ? 1 : 0; }

}  // namespace

// The trailing null is the opaque value minizip hands back as each callback's first argument,
// which these callbacks ignore.
zlib_filefunc64_def BufferedReadFunctions() { return {Open, Read, Write, Tell, Seek, Close, Error, nullptr}; }

}  // namespace platform::zip_format
