#pragma once
// Zip archives on minizip: a writer whose entries carry Unix mode bits, so that programs stay
// executable, and a reader that lists entries, checks their CRCs and extracts only what stays
// inside the target folder, all or nothing.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

// Entry names longer than this are refused.
inline constexpr std::size_t kZipNameLimit = 255;
// What ReadEntry takes into memory at most unless told otherwise.
inline constexpr std::uint64_t kZipReadLimit = 16 << 20;

class ZipWriter {
public:
    // Creates (or truncates) the archive at path; nothing when it cannot be created. With
    // afterExistingBytes the archive follows the bytes already in the file (a self-extractor's
    // program), its offsets counted from the file's start.
    static std::optional<ZipWriter> Create(const std::string& path, bool afterExistingBytes = false);
    ZipWriter(ZipWriter&& other) noexcept;
    ZipWriter& operator=(ZipWriter&&) = delete;
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;
    // An archive that was not closed is closed here, and its central directory written.
    ~ZipWriter();

    // Level 0 stores the bytes as they are; 1 to 9 deflate them (6 by default). mode's permission
    // bits go into the entry as a regular file's mode, made on Unix.
    bool AddBytes(const std::string& name, std::string_view bytes, mode_t mode, std::time_t modified, int level = 6);
    // A regular file's bytes with its own permission bits and modification time.
    bool AddFile(const std::string& name, const std::string& sourcePath, int level = 6);
    // Writes the central directory; false when that or any earlier entry failed.
    bool Close();

    const std::string& Error() const { return error_; }

private:
    explicit ZipWriter(void* handle) : handle_(handle) {}
    bool Fail(std::string text);
    bool OpenEntry(const std::string& name, mode_t mode, std::time_t modified, int level, std::uint64_t size);

    void* handle_;
    bool failed_ = false;
    std::string error_;
};

struct ZipEntry {
    enum class Kind { File, Folder, Link, Other };
    std::string name;
    Kind kind = Kind::File;
    mode_t mode = 0644;              // the permission bits the archive gives
    std::uint64_t size = 0;          // as the archive declares it
    std::uint64_t compressedSize = 0;
    std::uint32_t crc = 0;
    // Why the entry may not be extracted, or empty.
    std::string problem;
};

// How an extracted file is named in a folder that holds a file whose name differs from it only in
// case: beside it under its own name, or in its place under that file's name, as in a folder
// whose names ignore case.
enum class ZipLanding { OwnName, NameInFolder };

struct ZipExtraction {
    ZipLanding landing = ZipLanding::OwnName;
    // With it, a file already in the folder, or one that appears there while the files are
    // written, is left alone when it holds the entry's bytes, and replaced only when replace(its
    // path in the folder) says so; without it, such files are replaced.
    std::function<bool(const std::string&)> replace;
    // Asked between files; true stops the extraction.
    std::function<bool()> stopped;
    // With it, files keep the run bits the archive gives them (a folder of programs that must
    // run) and only their owner may write them; without, every file gets a new file's mode.
    bool keepRunBits = false;
};

class ZipReader {
public:
    // Reads the archive's directory; nothing, with the reason in error, when it is not a zip file.
    static std::optional<ZipReader> Open(const std::string& path, std::string& error);
    ZipReader(ZipReader&& other) noexcept;
    ZipReader& operator=(ZipReader&&) = delete;
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;
    ~ZipReader();

    const std::vector<ZipEntry>& Entries() const { return entries_; }
    const ZipEntry* Find(std::string_view name) const;

    // Empty when every entry may be extracted and all of them together stay within the size
    // limit that the archive's own sizes allow; else the first reason for refusing the archive.
    std::string Problem() const;

    // Reads every file entry whole and compares its CRC; the reason of the first failure.
    bool Verify(std::string& error);

    // Extracts the named regular files (every one when names is empty) into folder, after checking
    // the whole archive and that the folder's file system has room for them; subfolders are made
    // inside folder. A journal comes first; every file is then written whole into a staging
    // folder and CRC checked, and only then put in place, never over a file that was not there
    // when it was planned; a file it replaces is kept aside until all are in place. On any
    // failure, or when stopped, the folder is left as it was. What earlier runs that ended
    // part-way left in folder, provably by their journals, is settled first: taken back, or
    // completed when all their files were in place.
    bool ExtractTo(const std::string& folder, const std::vector<std::string>& names, std::string& error,
                   const ZipExtraction& how = {});

    // One file entry's bytes, CRC checked; an entry of more than limit bytes is refused unread.
    std::optional<std::string> ReadEntry(std::string_view name, std::string& error, std::uint64_t limit = kZipReadLimit);

private:
    ZipReader(void* handle, std::uint64_t archiveSize) : handle_(handle), archiveSize_(archiveSize) {}
    // Reads the entry's bytes into outputFd or output (or nowhere), checking count and CRC.
    bool ReadEntryBytes(std::size_t index, int outputFd, std::string* output, std::string& error);

    void* handle_;
    std::uint64_t archiveSize_;
    std::vector<ZipEntry> entries_;
    std::unordered_map<std::string, std::size_t> byName_;  // the first entry of each name
    // Each entry's place in the central directory: its offset there and its number.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> positions_;
};

// The bytes of the entry name when it is the first entry of the archive in the file at path, after
// any program in front: read from its local record alone, as on the first volume of a spanned
// archive, whose directory is on the last. Nothing when it is not, is damaged or is over limit.
std::optional<std::string> ReadLeadingEntry(const std::string& path, std::string_view name, std::size_t limit);

}  // namespace platform
