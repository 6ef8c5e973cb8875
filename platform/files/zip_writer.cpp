/*
 * Writes a zip archive through the zip library, one entry at a time. Create opens the file, either
 * fresh or after bytes already in it. Each AddBytes or AddFile call opens an entry through
 * OpenEntry, writes its bytes in chunks, and closes it. Fail records only the first error and
 * marks the writer failed, and later calls still run. Close writes the directory and reports
 * whether any step failed; the destructor closes without checking.
 */
#include "platform/files/zip_archive.h"
#include "platform/files/zip_format.h"

#include <minizip/zip.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

using zip_format::kChunk;
using zip_format::kMadeByUnix;

constexpr unsigned long kUtf8NameFlag = 0x800;

zipFile Zip(void* handle) { return static_cast<zipFile>(handle); }

// Only a name with a byte at or above 0x80 gets the UTF-8 name flag, since ASCII reads the same
// either way.
bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The modification time is stored as local time. The month is left zero-based as std::tm gives it,
// and the year is stored in full.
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
    // Permission bits go in the high 16 bits with the regular-file type, the form ClassifyEntry
    // reads back; for example, mode 0755 is stored as (0100000 | 0755) << 16.
    info.external_fa = static_cast<uLong>(S_IFREG | (mode & 07777)) << 16;
    return info;
}

}  // namespace

std::optional<ZipWriter> ZipWriter::Create(const std::string& path, bool afterExistingBytes) {
    zipFile handle = zipOpen64(path.c_str(), afterExistingBytes ? APPEND_STATUS_CREATEAFTER : APPEND_STATUS_CREATE);
    if (!handle) return std::nullopt;
    return ZipWriter(handle);
}

ZipWriter::ZipWriter(ZipWriter&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), failed_(other.failed_), error_(std::move(other.error_)) {}

ZipWriter::~ZipWriter() {
    if (handle_) zipClose(Zip(handle_), nullptr);
}

// Always returns false, so a caller can return Fail(...). Only the first error text is kept.
bool ZipWriter::Fail(std::string text) {
    if (!failed_) error_ = std::move(text);
    failed_ = true;
    return false;
}

bool ZipWriter::OpenEntry(const std::string& name, mode_t mode, std::time_t modified, int level, std::uint64_t size) {
    if (!handle_) return Fail("the archive is closed");
    if (std::string problem = zip_format::NameProblem(name); !problem.empty()) return Fail(name + " " + problem);
    const zip_fileinfo info = EntryInfo(mode, modified);
    // A size at or above 0xFFFFFFFF needs zip64 fields, and the version-needed value given to the
    // library changes with it.
    const int zip64 = size >= 0xFFFFFFFFu ? 1 : 0;
    // Level 0 stores the entry uncompressed (method 0). Otherwise it is deflated with -MAX_WBITS,
    // the raw deflate stream that zip entries hold.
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
    while (ok && !bytes.empty()) {
        // The library takes an unsigned length per write, so bytes are passed in chunks of at most
        // kChunk.
        const auto count = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), kChunk));
        ok = zipWriteInFileInZip(Zip(handle_), bytes.data(), count) == ZIP_OK;
        bytes.remove_prefix(count);
    }
    // The entry is closed even after a failed write, so the archive can take further entries.
    ok = zipCloseFileInZip(Zip(handle_)) == ZIP_OK && ok;
    return ok || Fail("cannot write " + name);
}

bool ZipWriter::AddFile(const std::string& name, const std::string& sourcePath, int level) {
    const int fd = open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // fstat on the open descriptor means the mode, time and size come from the file that is
    // actually read.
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
    while (ok) {
        const ssize_t count = read(fd, buffer.data(), buffer.size());
        // An interrupted read is retried; 0 ends the file and a negative count fails the entry.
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
    // After a first Close the handle is null, so a repeated Close only reports the result again,
    // and any later Add fails as closed.
    if (!handle_) return !failed_;
    const bool closed = zipClose(Zip(std::exchange(handle_, nullptr)), nullptr) == ZIP_OK;
    if (!closed) Fail("cannot write the archive's directory");
    return !failed_;
}

}  // namespace platform
