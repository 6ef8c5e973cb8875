/*
 * Wraps minizip for writing and reading zip archives. ZipWriter checks each entry name by the same
 * rules the reader applies, stamps local time and Unix mode bits into the entry, streams bytes in
 * chunks, and keeps the first failure's text so Close can report it. ZipReader::Open walks the
 * central directory once, classifying each entry and recording its problem and directory position
 * by index. Problem, Verify, ReadEntry and ExtractTo each start from Problem's verdict. Extraction
 * opens every folder part without following links beneath one root descriptor, writes a part file,
 * renames it into place, and on failure removes what it made.
 */
#include "platform/files/zip_archive.h"

#include "platform/files/file_names.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Deflate cannot shrink data by more than this, so a larger declared size is a lie.
constexpr std::uint64_t kDeflateRatioLimit = 1032;
// Bytes handed to minizip per write call, 64 KiB; AddFile reads four of these at a time.
constexpr std::size_t kChunk = 1 << 16;
// High byte of "version made by"; only with this value does ClassifyEntry read the upper 16 bits
// of the external attributes as a Unix mode.
constexpr unsigned kMadeByUnix = 3;
// General-purpose flag bit set on entries whose names hold any non-ASCII byte.
constexpr unsigned long kUtf8NameFlag = 0x800;
constexpr unsigned long kEncryptedFlag = 0x1;
constexpr unsigned long kDosFolderAttribute = 0x10;
// The bits an extracted file gets at most: nobody but its owner may write it.
constexpr mode_t kExtractedModeMask = 0755;

// handle_ is kept as void*; these give it back minizip's handle types.
zipFile Zip(void* handle) { return static_cast<zipFile>(handle); }
unzFile Unz(void* handle) { return static_cast<unzFile>(handle); }

// Compares the part before its first dot, trailing spaces dropped and uppercased: "com1.txt" gives
// "COM1" and matches, "COM0" and "console" do not.
bool IsDeviceName(std::string_view part) {
    std::string base(part.substr(0, part.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return std::toupper(c); });
    static constexpr std::array<std::string_view, 4> kNames{"CON", "PRN", "AUX", "NUL"};
    if (std::find(kNames.begin(), kNames.end(), base) != kNames.end()) return true;
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' && base[3] <= '9';
}

// Why name cannot be an entry extracted inside a folder; empty when it can.
std::string NameProblem(std::string_view name) {
    // Checks run on the whole name, then each byte, then each slash-separated part; the first
    // failure found is the one returned.
    if (name.empty()) return "has an empty name";
    // The limit counts bytes, so a name of many multibyte characters reaches it sooner.
    if (name.size() > kZipNameLimit) return "has a name longer than 255 bytes";
    if (name.front() == '/') return "has an absolute name";
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') return "has a backslash in its name";
        if (byte < 0x20 || byte == 0x7F) return "has a control character in its name";
    }
    std::string_view rest = name;
    // One trailing slash marks a folder entry and is allowed; "a//b" or "a/b//" still leave an
    // empty part and are refused.
    if (rest.back() == '/') rest.remove_suffix(1);
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty()) return "has an empty part in its name";
        if (part == "." || part == "..") return "has a \".\" or \"..\" part in its name";
        if (IsDeviceName(part)) return "has a device name";
        // The last part passed every check, so the name is accepted.
        if (slash == std::string_view::npos) return {};
        rest.remove_prefix(slash + 1);
    }
}

// Splits a name on slashes without an empty last part: "a/b/" gives "a","b" and "a" gives "a".
// ExtractTo uses the last part as the file name and the rest as folders.
std::vector<std::string> NameParts(std::string_view name) {
    std::vector<std::string> parts;
    while (!name.empty()) {
        const std::size_t slash = name.find('/');
        parts.emplace_back(name.substr(0, slash));
        if (slash == std::string_view::npos) break;
        name.remove_prefix(slash + 1);
    }
    return parts;
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The zip timestamp is local time with the year given in full; the permission bits go, with the
// regular-file type, into the high 16 bits of the external attributes, where ClassifyEntry reads
// them back. Mode 0755 becomes (0100755) << 16.
zip_fileinfo EntryInfo(mode_t mode, std::time_t modified) {
    zip_fileinfo info{};
    std::tm local{};
    localtime_r(&modified, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    info.external_fa = static_cast<uLong>(S_IFREG | (mode & 07777)) << 16;
    return info;
}

// A Unix-made entry with a nonzero mode is classified by its type bits, with type 0 (permissions
// alone) taken as a regular file unless the name ends in a slash. Otherwise a trailing slash or
// the DOS folder attribute makes a folder, given mode 0755, and anything else a file with 0644.
// Example: external attributes 0x41ED0000 give mode 040755, a Folder with mode 0755.
void ClassifyEntry(ZipEntry& entry, const unz_file_info64& info) {
    const bool slashed = entry.name.ends_with('/');
    const auto unixMode = static_cast<mode_t>(info.external_fa >> 16);
    if ((info.version >> 8) == kMadeByUnix && unixMode != 0) {
        switch (unixMode & S_IFMT) {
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

// Name and kind are checked first; only files go on to the method and size checks, since a folder
// carries no bytes.
std::string EntryProblem(const ZipEntry& entry, const unz_file_info64& info, std::uint64_t archiveSize) {
    if (std::string problem = NameProblem(entry.name); !problem.empty()) return problem;
    if (entry.kind == ZipEntry::Kind::Link) return "is a link";
    if (entry.kind == ZipEntry::Kind::Other) return "is not a regular file";
    if (entry.kind == ZipEntry::Kind::Folder) return {};
    if (info.flag & kEncryptedFlag) return "is encrypted";
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) return "has an unknown compression method";
    if (entry.compressedSize > archiveSize) return "declares more bytes than the archive holds";
    // Stored entries must declare equal sizes; a deflated one may declare at most 1032 times its
    // compressed size, so 10 compressed bytes allow 10320 and a declared 20000 is refused.
    if (info.compression_method == 0 ? entry.size != entry.compressedSize
                                     : entry.size > entry.compressedSize * kDeflateRatioLimit)
        return "declares a size its stored bytes cannot hold";
    return {};
}

// A partial write continues from where it stopped; EINTR retries the same call.
bool WriteAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// A fresh file beside the final name, created without following any link.
int CreatePartFile(int folderFd, const std::string& finalName, std::string& partName) {
    // Tries ".<first 200 bytes of the name>.part<pid>-<attempt>", e.g. ".readme.txt.part412-0".
    // O_EXCL and O_NOFOLLOW mean an existing file or link is never opened; only EEXIST moves on to
    // the next number, and after 100 taken names the result is -1. The file stays 0600 until
    // ExtractTo sets its mode.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        partName = "." + finalName.substr(0, 200) + ".part" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        const int fd = openat(folderFd, partName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// What an extraction made, so a failure can take it back.
struct MadeHere {
    // Borrowed from ExtractTo, which closes it; every path in files and folders is relative to it.
    int rootFd;
    std::vector<std::string> files;
    std::vector<std::string> folders;  // in the order they were made

    // Files go first, then folders newest first, so an inner folder is emptied before its parent;
    // a folder that still holds other files fails to be removed and stays.
    void Remove() const {
        for (const std::string& file : files) unlinkat(rootFd, file.c_str(), 0);
        for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
            unlinkat(rootFd, folder->c_str(), AT_REMOVEDIR);
    }
};

// The folder that holds the entry, made where missing; every part is opened without following a
// link, so the entry cannot land outside the root. -1 with the reason in error.
int OpenEntryFolder(int rootFd, const std::vector<std::string>& parts, MadeHere& made, std::string& error) {
    // A duplicate is walked so that closing each step's descriptor never closes rootFd. The last
    // part is the file name and is skipped: for "a/b/c.txt" the result is b's descriptor, and "a"
    // and "a/b" are recorded only when this call made them. A failed mkdirat, as for an existing
    // folder, is ignored; openat decides, and O_NOFOLLOW makes a link in a folder's place fail.
    int fd = dup(rootFd);
    std::string path;
    for (std::size_t i = 0; i + 1 < parts.size() && fd >= 0; ++i) {
        path += (path.empty() ? "" : "/") + parts[i];
        if (mkdirat(fd, parts[i].c_str(), 0755) == 0) made.folders.push_back(path);
        const int next = openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        close(fd);
        fd = next;
        if (fd < 0) error = "cannot make the folder " + path;
    }
    return fd;
}

}  // namespace

std::optional<ZipWriter> ZipWriter::Create(const std::string& path, bool afterExistingBytes) {
    // CREATEAFTER keeps the file's current bytes and appends the archive behind them; CREATE
    // starts an empty file.
    zipFile handle = zipOpen64(path.c_str(), afterExistingBytes ? APPEND_STATUS_CREATEAFTER : APPEND_STATUS_CREATE);
    if (!handle) return std::nullopt;
    return ZipWriter(handle);
}

// The source is left with a null handle, so its destructor closes nothing.
ZipWriter::ZipWriter(ZipWriter&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), failed_(other.failed_), error_(std::move(other.error_)) {}

ZipWriter::~ZipWriter() {
    // The result is ignored here; only Close reports whether the directory was written.
    if (handle_) zipClose(Zip(handle_), nullptr);
}

// Keeps the first error's text, marks later failures only, and returns false so callers can return
// it directly.
bool ZipWriter::Fail(std::string text) {
    if (!failed_) error_ = std::move(text);
    failed_ = true;
    return false;
}

bool ZipWriter::OpenEntry(const std::string& name, mode_t mode, std::time_t modified, int level, std::uint64_t size) {
    if (!handle_) return Fail("the archive is closed");
    if (std::string problem = NameProblem(name); !problem.empty()) return Fail(name + " " + problem);
    const zip_fileinfo info = EntryInfo(mode, modified);
    // The header is written before any bytes, so zip64 is chosen from the declared size up front.
    const int zip64 = size >= 0xFFFFFFFFu ? 1 : 0;
    // Level 0 selects the stored method; raw deflate (negative window bits) is the form zip
    // expects, and the made-by value marks Unix so the mode bits are read back.
    if (zipOpenNewFileInZip4_64(Zip(handle_), name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                level == 0 ? 0 : Z_DEFLATED, level, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                nullptr, 0, (kMadeByUnix << 8) | (zip64 ? 45 : 20), IsAscii(name) ? 0 : kUtf8NameFlag,
                                zip64) != ZIP_OK)
        return Fail("cannot add " + name);
    return true;
}

bool ZipWriter::AddBytes(const std::string& name, std::string_view bytes, mode_t mode, std::time_t modified, int level) {
    if (!OpenEntry(name, mode, modified, level, bytes.size())) return false;
    bool ok = true;
    // At most kChunk bytes per call, since minizip's count is unsigned.
    while (ok && !bytes.empty()) {
        const auto count = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), kChunk));
        ok = zipWriteInFileInZip(Zip(handle_), bytes.data(), count) == ZIP_OK;
        bytes.remove_prefix(count);
    }
    // The entry is closed even after a failed write; the order makes the close happen before ok is
    // consulted.
    ok = zipCloseFileInZip(Zip(handle_)) == ZIP_OK && ok;
    return ok || Fail("cannot write " + name);
}

bool ZipWriter::AddFile(const std::string& name, const std::string& sourcePath, int level) {
    const int fd = open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // fstat on the opened descriptor gives the mode, time and size of the very file that is read.
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) close(fd);
        return Fail("cannot read " + sourcePath);
    }
    if (!OpenEntry(name, info.st_mode, info.st_mtime, level, static_cast<std::uint64_t>(info.st_size))) {
        close(fd);
        return false;
    }
    std::string buffer(kChunk * 4, '\0');
    bool ok = true;
    // Reads until end of file; EINTR retries, any other error ends the loop with ok false.
    while (ok) {
        const ssize_t count = read(fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        ok = zipWriteInFileInZip(Zip(handle_), buffer.data(), static_cast<unsigned>(count)) == ZIP_OK;
    }
    close(fd);
    ok = zipCloseFileInZip(Zip(handle_)) == ZIP_OK && ok;
    return ok || Fail("cannot write " + name + " from " + sourcePath);
}

bool ZipWriter::Close() {
    // A second Close touches nothing and repeats the verdict.
    if (!handle_) return !failed_;
    // handle_ is cleared before closing so the destructor cannot close it again.
    const bool closed = zipClose(Zip(std::exchange(handle_, nullptr)), nullptr) == ZIP_OK;
    if (!closed) Fail("cannot write the archive's directory");
    return !failed_;
}

namespace {

// The file is the end record of a zip archive alone, with no entries (and its comment, if any).
bool IsEmptyArchive(const std::string& path, std::uint64_t size) {
    // An end record is 22 bytes plus a comment of up to 0xFFFF bytes. The file must be exactly
    // that: the end-of-directory signature, zero entries in both count fields at offsets 8 and 10,
    // and the comment length at offset 20 accounting for the rest; 30 bytes need a comment length
    // of 8. A short single read refuses.
    constexpr std::uint64_t kEndRecord = 22;
    if (size < kEndRecord || size > kEndRecord + 0xFFFF) return false;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t read = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    const auto at = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    const auto word = [&](std::size_t i) { return at(i) | at(i + 1) << 8; };
    return read == static_cast<ssize_t>(size) && bytes.compare(0, 4, "PK\x05\x06") == 0 && word(8) == 0 && word(10) == 0 &&
           kEndRecord + word(20) == size;
}

}  // namespace

std::optional<ZipReader> ZipReader::Open(const std::string& path, std::string& error) {
    struct stat info {};
    // stat first so a folder or device is refused before minizip sees it.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path + " cannot be read";
        return std::nullopt;
    }
    unzFile handle = unzOpen64(path.c_str());
    if (!handle) {
        // The zip library opens no archive without entries, which is a cabinet of nothing.
        if (IsEmptyArchive(path, static_cast<std::uint64_t>(info.st_size)))
            return ZipReader(nullptr, static_cast<std::uint64_t>(info.st_size));
        error = path + " is not a zip archive";
        return std::nullopt;
    }
    // Built before the walk so that an early return still closes the handle in its destructor.
    ZipReader reader(handle, static_cast<std::uint64_t>(info.st_size));
    std::set<std::string, std::less<>> names;
    // A zip name length field is 16 bits, so this buffer holds any name whole.
    std::string name(0x10000, '\0');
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
        // The declared name length is capped at the buffer.
        entry.name.assign(name.data(), std::min<std::size_t>(entryInfo.size_filename, name.size()));
        entry.size = entryInfo.uncompressed_size;
        entry.compressedSize = entryInfo.compressed_size;
        entry.crc = static_cast<std::uint32_t>(entryInfo.crc);
        ClassifyEntry(entry, entryInfo);
        // An embedded NUL would end the name for any C string API, so such an entry is refused
        // before the other checks.
        entry.problem = entry.name.find('\0') != std::string::npos
                            ? "has a NUL character in its name"
                            : EntryProblem(entry, entryInfo, reader.archiveSize_);
        // Only an entry without another problem enters names; a later entry of the same name is
        // the one refused.
        if (entry.problem.empty() && !names.insert(entry.name).second) entry.problem = "appears twice";
        reader.entries_.push_back(std::move(entry));
        // positions_ runs parallel to entries_, index for index.
        reader.positions_.emplace_back(position.pos_in_zip_directory, position.num_of_file);
    }
    return reader;
}

ZipReader::ZipReader(ZipReader&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      archiveSize_(other.archiveSize_),
      entries_(std::move(other.entries_)),
      positions_(std::move(other.positions_)) {}

ZipReader::~ZipReader() {
    if (handle_) unzClose(Unz(handle_));
}

const ZipEntry* ZipReader::Find(std::string_view name) const {
    // Linear; the first entry of the name, any later duplicate being refused anyway.
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const ZipEntry& e) { return e.name == name; });
    return found == entries_.end() ? nullptr : &*found;
}

std::string ZipReader::Problem() const {
    std::uint64_t total = 0;
    for (const ZipEntry& entry : entries_) {
        if (!entry.problem.empty()) return "the entry \"" + entry.name + "\" " + entry.problem;
        if (entry.kind == ZipEntry::Kind::File) total += entry.size;
    }
    // The total file size may be at most 1032 times the archive's size, checked by division: for a
    // 1000-byte archive 1,033,031 declared bytes pass and 1,033,032 are refused.
    if (total / kDeflateRatioLimit > archiveSize_) return "the entries declare more bytes than the archive can hold";
    return {};
}

bool ZipReader::ReadEntryBytes(std::size_t index, int outputFd, std::string* output, std::string& error) {
    const ZipEntry& entry = entries_[index];
    const unz64_file_pos position{positions_[index].first, positions_[index].second};
    // Jumps to the entry by its recorded position instead of walking the directory.
    if (unzGoToFilePos64(Unz(handle_), &position) != UNZ_OK || unzOpenCurrentFile(Unz(handle_)) != UNZ_OK) {
        error = "the entry \"" + entry.name + "\" cannot be read";
        return false;
    }
    std::string buffer(kChunk, '\0');
    std::uint64_t total = 0;
    bool ok = true;
    while (ok) {
        const int count = unzReadCurrentFile(Unz(handle_), buffer.data(), static_cast<unsigned>(buffer.size()));
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        total += static_cast<std::uint64_t>(count);
        if (output) output->append(buffer.data(), static_cast<std::size_t>(count));
        // output, outputFd, both or neither (Verify) receive the bytes.
        if (outputFd >= 0 && !WriteAll(outputFd, buffer.data(), static_cast<std::size_t>(count))) {
            error = "cannot write " + entry.name;
            // The open entry is closed before returning so the handle can open another.
            unzCloseCurrentFile(Unz(handle_));
            return false;
        }
    }
    const int closed = unzCloseCurrentFile(Unz(handle_));
    // minizip checks the CRC when the entry is closed after being read to its end; a count
    // differing from the declared size also counts as damaged.
    if (!ok || total != entry.size || closed != UNZ_OK) {
        error = "the entry \"" + entry.name + "\" is damaged" + (closed == UNZ_CRCERROR ? " (CRC mismatch)" : "");
        return false;
    }
    return true;
}

bool ZipReader::Verify(std::string& error) {
    if (error = Problem(); !error.empty()) return false;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].kind == ZipEntry::Kind::File && !ReadEntryBytes(i, -1, nullptr, error)) return false;
    return true;
}

std::optional<std::string> ZipReader::ReadEntry(std::string_view name, std::string& error) {
    if (error = Problem(); !error.empty()) return std::nullopt;
    const ZipEntry* entry = Find(name);
    if (!entry || entry->kind != ZipEntry::Kind::File) {
        error = "the archive holds no file \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(entry->size));
    // The index is recovered from the pointer's offset in entries_.
    if (!ReadEntryBytes(static_cast<std::size_t>(entry - entries_.data()), -1, &bytes, error)) return std::nullopt;
    return bytes;
}

bool ZipReader::ExtractTo(const std::string& folder, const std::vector<std::string>& names, std::string& error,
                          Landing landing) {
    if (error = Problem(); !error.empty()) return false;
    std::vector<std::size_t> chosen;
    // Chosen in archive order, each matching entry once however often its name is listed.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].kind == ZipEntry::Kind::File &&
            (names.empty() || std::find(names.begin(), names.end(), entries_[i].name) != names.end()))
            chosen.push_back(i);
    // Every listed name must be a file entry before the folder is touched.
    for (const std::string& name : names) {
        const ZipEntry* entry = Find(name);
        if (!entry || entry->kind != ZipEntry::Kind::File) {
            error = "the archive holds no file \"" + name + "\"";
            return false;
        }
    }
    const int rootFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) {
        error = "cannot open the folder " + folder;
        return false;
    }
    MadeHere made{rootFd, {}, {}};
    bool ok = true;
    for (std::size_t index : chosen) {
        const ZipEntry& entry = entries_[index];
        const std::vector<std::string> parts = NameParts(entry.name);
        const int folderFd = OpenEntryFolder(rootFd, parts, made, error);
        if (folderFd < 0) {
            ok = false;
            break;
        }
        // Only the name is taken from the folder's listing: the file lands through folderFd.
        const std::string name = landing == Landing::NameInFolder
                                     ? std::filesystem::path(ResolveFileName(folder + "/" + entry.name)).filename().string()
                                     : parts.back();
        // Checked before the rename, so a file already there is not recorded and is not removed
        // when the extraction is taken back.
        const bool replaces = faccessat(folderFd, name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
        std::string partName;
        const int fd = CreatePartFile(folderFd, parts.back(), partName);
        ok = fd >= 0 && ReadEntryBytes(index, fd, nullptr, error) &&
             fchmod(fd, (entry.mode & kExtractedModeMask) | S_IRUSR | S_IWUSR) == 0;
        if (fd >= 0) ok = close(fd) == 0 && ok;
        if (ok) ok = renameat(folderFd, partName.c_str(), folderFd, name.c_str()) == 0;
        if (!ok) {
            if (fd >= 0) unlinkat(folderFd, partName.c_str(), 0);
            // A reason already set by OpenEntryFolder or ReadEntryBytes is kept.
            if (error.empty()) error = "cannot write " + entry.name + " into " + folder;
        } else if (!replaces) {
            // The entry's folder prefix joined to the name used, so "a/B.txt" landing as "b.txt"
            // is recorded as "a/b.txt".
            made.files.push_back(entry.name.substr(0, entry.name.size() - parts.back().size()) + name);
        }
        close(folderFd);
        if (!ok) break;
    }
    // Removes the files and folders this call made; files it replaced keep their new bytes.
    if (!ok) made.Remove();
    close(rootFd);
    return ok;
}

}  // namespace platform
