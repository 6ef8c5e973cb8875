/*
 * Reads a zip archive's directory once and then reads single entries by position. Open walks every
 * directory record through the zip library, classifies it, and stores its problem, if any, in the
 * ZipEntry, its index in byName_, and its directory position in positions_, all three indexed
 * alike. Problem reports the first flawed entry or an impossible total size, and Verify and
 * ReadEntry call it before any bytes are read. ReadEntryBytes is the one path that reads bytes: it
 * jumps to the stored position, stops one byte past the declared size, and leaves the CRC check to
 * the library.
 */
#include "platform/files/zip_archive.h"
#include "platform/files/zip_format.h"
#include "platform/files/zip_read_io.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

using zip_format::kDeflateRatioLimit;

constexpr unsigned long kEncryptedFlag = 0x1;
constexpr unsigned long kDosFolderAttribute = 0x10;

unzFile Unz(void* handle) { return static_cast<unzFile>(handle); }

// Unix-made entries keep their mode in the high 16 bits of external_fa; for example, 0x81A40000
// gives 0100644, a File with mode 0644. An entry from any other host, or a Unix one with a zero
// mode, is a Folder only by a trailing slash or the DOS folder bit, and gets 0755 or 0644.
void ClassifyEntry(ZipEntry& entry, const unz_file_info64& info) {
    const bool slashed = entry.name.ends_with('/');
    const auto unixMode = static_cast<mode_t>(info.external_fa >> 16);
    if ((info.version >> 8) == zip_format::kMadeByUnix && unixMode != 0) {
        switch (unixMode & S_IFMT) {
            // A mode with permission bits but no type bits falls back on the trailing slash, like
            // a regular file.
            case 0:
            case S_IFREG: entry.kind = slashed ? ZipEntry::Kind::Folder : ZipEntry::Kind::File; break;
            case S_IFDIR: entry.kind = ZipEntry::Kind::Folder; break;
            case S_IFLNK: entry.kind = ZipEntry::Kind::Link; break;
            default: entry.kind = ZipEntry::Kind::Other; break;
        }
        entry.mode = unixMode & 07777;
    } else {
        entry.kind = slashed || (info.external_fa & kDosFolderAttribute) ? ZipEntry::Kind::Folder : ZipEntry::Kind::File;
        entry.mode = entry.kind == ZipEntry::Kind::Folder ? 0755 : 0644;
    }
}

// The checks run in order and the first one that fails is returned, so a link is never also
// reported as encrypted. Folders pass once their name and kind are accepted, because they hold no
// bytes to check.
std::string EntryProblem(const ZipEntry& entry, const unz_file_info64& info, std::uint64_t archiveSize) {
    if (std::string problem = zip_format::NameProblem(entry.name); !problem.empty()) return problem;
    if (entry.kind == ZipEntry::Kind::Link) return "is a link";
    if (entry.kind == ZipEntry::Kind::Other) return "is not a regular file";
    if (entry.kind == ZipEntry::Kind::Folder) return {};
    if (info.flag & kEncryptedFlag) return "is encrypted";
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) return "has an unknown compression method";
    // An entry cannot honestly compress to more bytes than the whole archive file holds.
    if (entry.compressedSize > archiveSize) return "declares more bytes than the archive holds";
    // A stored entry (method 0) must declare equal sizes; a deflated one may expand by at most
    // kDeflateRatioLimit times its compressed size.
    if (info.compression_method == 0 ? entry.size != entry.compressedSize
                                     : entry.size > entry.compressedSize * kDeflateRatioLimit)
        return "declares a size its stored bytes cannot hold";
    return {};
}

// The file is the end record of a zip archive alone, with no entries (and its comment, if any).
bool IsEmptyArchive(const std::string& path, std::uint64_t size) {
    constexpr std::uint64_t kEndRecord = 22;
    // The end record is 22 bytes plus a comment of at most 0xFFFF bytes, so any other size cannot
    // be an archive with no entries.
    if (size < kEndRecord || size > kEndRecord + 0xFFFF) return false;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t read = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    const auto at = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    const auto word = [&](std::size_t i) { return at(i) | at(i + 1) << 8; };
    // Requires the end-record signature at offset 0, both entry counts (offsets 8 and 10) at zero,
    // and a comment length (offset 20) that accounts for every remaining byte; a short read fails
    // the check.
    return read == static_cast<ssize_t>(size) && bytes.compare(0, 4, "PK\x05\x06") == 0 && word(8) == 0 && word(10) == 0 &&
           kEndRecord + word(20) == size;
}

}  // namespace

std::optional<ZipReader> ZipReader::Open(const std::string& path, std::string& error) {
    struct stat info {};
    // Only a regular file is accepted, and its st_size becomes archiveSize_, the bound that
    // EntryProblem and Problem test against.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path + " cannot be read";
        return std::nullopt;
    }
    zlib_filefunc64_def functions = zip_format::BufferedReadFunctions();
    // unzOpen2_64 reads the archive through the buffered functions instead of plain file calls.
    unzFile handle = unzOpen2_64(path.c_str(), &functions);
    if (!handle) {
        // The zip library opens no archive without entries, which is a cabinet of nothing.
        if (IsEmptyArchive(path, static_cast<std::uint64_t>(info.st_size)))
            return ZipReader(nullptr, static_cast<std::uint64_t>(info.st_size));
        error = path + " is not a zip archive";
        return std::nullopt;
    }
    ZipReader reader(handle, static_cast<std::uint64_t>(info.st_size));
    // A zip name length is a 16-bit field, so a buffer of 0x10000 bytes holds any name.
    std::string name(0x10000, '\0');
    // A status other than UNZ_OK or the end of the list means the library could not step through
    // the directory; it is treated as damage below.
    for (int status = unzGoToFirstFile(handle); status != UNZ_END_OF_LIST_OF_FILE; status = unzGoToNextFile(handle)) {
        unz_file_info64 entryInfo{};
        unz64_file_pos position{};
        if (status != UNZ_OK ||
            unzGetCurrentFileInfo64(handle, &entryInfo, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzGetFilePos64(handle, &position) != UNZ_OK) {
            error = path + " has a damaged directory";
            return std::nullopt;
        }
        ZipEntry entry;
        // The name is taken by its declared length rather than up to the first NUL, so an embedded
        // NUL survives and is rejected on the next statement.
        entry.name.assign(name.data(), std::min<std::size_t>(entryInfo.size_filename, name.size()));
        entry.size = entryInfo.uncompressed_size;
        entry.compressedSize = entryInfo.compressed_size;
        entry.crc = static_cast<std::uint32_t>(entryInfo.crc);
        ClassifyEntry(entry, entryInfo);
        entry.problem = entry.name.find('\0') != std::string::npos
                            ? "has a NUL character in its name"
                            : EntryProblem(entry, entryInfo, reader.archiveSize_);
        // Only the first entry of a name goes into byName_; a later duplicate keeps its own
        // problem if it has one, or else is marked as appearing twice. Either way Problem then
        // blocks every read.
        const bool first = reader.byName_.emplace(entry.name, reader.entries_.size()).second;
        if (entry.problem.empty() && !first) entry.problem = "appears twice";
        reader.entries_.push_back(std::move(entry));
        // The directory position lets ReadEntryBytes go straight to the entry without walking the
        // directory again.
        reader.positions_.emplace_back(position.pos_in_zip_directory, position.num_of_file);
    }
    return reader;
}

// The moved-from reader gets a null handle, so only one destructor closes the archive.
ZipReader::ZipReader(ZipReader&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      archiveSize_(other.archiveSize_),
      entries_(std::move(other.entries_)),
      byName_(std::move(other.byName_)),
      positions_(std::move(other.positions_)) {}

ZipReader::~ZipReader() {
    if (handle_) unzClose(Unz(handle_));
}

const ZipEntry* ZipReader::Find(std::string_view name) const {
    const auto found = byName_.find(std::string(name));
    return found == byName_.end() ? nullptr : &entries_[found->second];
}

std::string ZipReader::Problem() const {
    std::uint64_t total = 0;
    for (const ZipEntry& entry : entries_) {
        if (!entry.problem.empty()) return "the entry \"" + entry.name + "\" " + entry.problem;
        if (entry.kind == ZipEntry::Kind::File) total += entry.size;
    }
    // Dividing the total rather than multiplying archiveSize_ keeps the bound from overflowing.
    // Only File entries count toward the total.
    if (total / kDeflateRatioLimit > archiveSize_) return "the entries declare more bytes than the archive can hold";
    return {};
}

bool ZipReader::ReadEntryBytes(std::size_t index, int outputFd, std::string* output, std::string& error) {
    const ZipEntry& entry = entries_[index];
    const unz64_file_pos position{positions_[index].first, positions_[index].second};
    // Each read jumps to the stored position and opens the entry anew, so entries may be read in
    // any order.
    if (unzGoToFilePos64(Unz(handle_), &position) != UNZ_OK || unzOpenCurrentFile(Unz(handle_)) != UNZ_OK) {
        error = "the entry \"" + entry.name + "\" cannot be read";
        return false;
    }
    // One byte past the declared size tells a longer entry; small entries need no large buffer.
    std::string buffer(static_cast<std::size_t>(std::min<std::uint64_t>(zip_format::kChunk, entry.size + 1)), '\0');
    std::uint64_t total = 0;
    bool ok = true;
    while (ok) {
        // The library returns the number of bytes read, 0 at the entry's end, or a negative error
        // code.
        const int count = unzReadCurrentFile(Unz(handle_), buffer.data(), static_cast<unsigned>(buffer.size()));
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        total += static_cast<std::uint64_t>(count);
        // Leaving the loop with ok still true lets the total != entry.size test below report the
        // damage; the chunk that overran is neither appended nor written.
        if (total > entry.size) break;  // more than declared: damaged, and never more than declared is kept
        if (output) output->append(buffer.data(), static_cast<std::size_t>(count));
        if (outputFd >= 0 && !zip_format::WriteAll(outputFd, buffer.data(), static_cast<std::size_t>(count))) {
            error = "cannot write " + entry.name;
            // The entry is closed before returning, so the handle is not left with an open entry.
            unzCloseCurrentFile(Unz(handle_));
            return false;
        }
    }
    // The library reports a CRC mismatch only here, when closing an entry that was read to its
    // end.
    const int closed = unzCloseCurrentFile(Unz(handle_));
    if (!ok || total != entry.size || closed != UNZ_OK) {
        error = "the entry \"" + entry.name + "\" is damaged" + (closed == UNZ_CRCERROR ? " (CRC mismatch)" : "");
        return false;
    }
    return true;
}

bool ZipReader::Verify(std::string& error) {
    // Verify reads every File entry in full and discards the bytes, so it checks each CRC and size
    // without keeping any data.
    if (error = Problem(); !error.empty()) return false;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].kind == ZipEntry::Kind::File && !ReadEntryBytes(i, -1, nullptr, error)) return false;
    return true;
}

std::optional<std::string> ZipReader::ReadEntry(std::string_view name, std::string& error, std::uint64_t limit) {
    if (error = Problem(); !error.empty()) return std::nullopt;
    const ZipEntry* entry = Find(name);
    if (!entry || entry->kind != ZipEntry::Kind::File) {
        error = "the archive holds no file \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    // The declared size is enough to test here, because ReadEntryBytes never keeps more than the
    // declared size.
    if (entry->size > limit) {
        error = "the entry \"" + entry->name + "\" is larger than " + std::to_string(limit) + " bytes";
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(entry->size));
    // The index is recovered from the entry's address within entries_.
    if (!ReadEntryBytes(static_cast<std::size_t>(entry - entries_.data()), -1, &bytes, error)) return std::nullopt;
    return bytes;
}

}  // namespace platform
