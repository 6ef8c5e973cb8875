/*
 * Writes a plan as text lines and reads it back, refusing any path that could leave the root, then
 * settles a staging folder from that plan and the names found inside it. Encoded puts every folder
 * line before every file line, and a file's position among the file lines is the index i that
 * names its staged, kept and identity files. Settle reads the done marker and the index@inode
 * names once, then works through the planned files from last to first. It removes made folders
 * only after that. SettleEnded passes each ended run folder's record through Decoded before
 * settling it.
 */
#include "platform/files/zip_extract_journal.h"

#include "platform/files/folder_listing.h"
#include "platform/files/zip_target_folders.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace platform::zip_journal {

namespace {

// Each line starts with one of these words, space included; a file line reads "file <size> <crc>
// <path>", as in "file 12 3456 a/b.txt".
constexpr std::string_view kFolderLine = "folder ";
constexpr std::string_view kFileLine = "file ";

// A relative path of plain names, as the reader lets entries be.
bool StaysInside(const std::string& path) {
    // An empty path, a leading slash, an empty part ("a//b"), "." or ".." all fail. getline yields
    // no empty last part for "a/", so the trailing slash is checked after the loop.
    if (path.empty() || path.front() == '/') return false;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..") return false;
    return path.back() != '/';
}

// "a/b/c" gives {"a/b", "c"}; a name with no slash gives an empty folder, like the subfolder the
// extraction uses for top-level entries.
std::pair<std::string, std::string> Split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {std::string(), path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

template <typename Number>
bool ReadNumber(std::string_view& text, Number& value) {
    // The number must be followed by a space, which is consumed. A number that ends the text, or
    // one too large for Number, fails. "12 3456 a/b" reads 12 and leaves "3456 a/b".
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc() || end == text.data() + text.size() || *end != ' ') return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    return true;
}

// The inode of each new file the run wrote whole, by its index, from the staging folder's names.
std::unordered_map<std::size_t, ino_t> Identities(int stagingFd) {
    // Names without '@', or with parts that are not whole decimal numbers, such as "3", "3.kept"
    // and "done", are skipped; "3@98765" maps index 3 to inode 98765.
    std::unordered_map<std::size_t, ino_t> identities;
    for (const std::string& name : NamesIn(stagingFd)) {
        const std::size_t at = name.find('@');
        std::size_t index = 0;
        ino_t inode = 0;
        if (at == std::string::npos ||
            std::from_chars(name.data(), name.data() + at, index).ptr != name.data() + at ||
            std::from_chars(name.data() + at + 1, name.data() + name.size(), inode).ptr != name.data() + name.size())
            continue;
        identities[index] = inode;
    }
    return identities;
}

bool Exists(int folderFd, const std::string& name) {
    struct stat info {};
    return fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

std::string Encoded(const Plan& plan) {
    std::string text;
    for (const std::string& folder : plan.folders) text += std::string(kFolderLine) + folder + "\n";
    for (const PlannedFile& file : plan.files)
        text += std::string(kFileLine) + std::to_string(file.size) + " " + std::to_string(file.crc) + " " + file.path + "\n";
    return text;
}

std::optional<Plan> Decoded(const std::string& text) {
    Plan plan;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::string_view rest = line;
        if (rest.starts_with(kFolderLine)) {
            plan.folders.emplace_back(rest.substr(kFolderLine.size()));
            if (!StaysInside(plan.folders.back())) return std::nullopt;
            continue;
        }
        PlannedFile file;
        // Any line of neither kind makes the whole record undecodable, so SettleEnded leaves that
        // run folder as it is.
        if (!rest.starts_with(kFileLine)) return std::nullopt;
        rest.remove_prefix(kFileLine.size());
        if (!ReadNumber(rest, file.size) || !ReadNumber(rest, file.crc)) return std::nullopt;
        // Everything after the CRC and its space is the path, spaces included.
        file.path = rest;
        if (!StaysInside(file.path)) return std::nullopt;
        plan.files.push_back(std::move(file));
    }
    return plan;
}

std::string StagedName(std::size_t index) { return std::to_string(index); }
std::string KeptName(std::size_t index) { return std::to_string(index) + ".kept"; }
std::string IdentityName(std::size_t index, ino_t inode) { return std::to_string(index) + "@" + std::to_string(inode); }

bool Settle(int rootFd, const RunFolder& staging, const Plan& plan) {
    const int stagingFd = openat(rootFd, staging.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // When the staging folder is already gone, the result is RemoveRunFolder's; any other open
    // error returns false.
    if (stagingFd < 0) return errno == ENOENT && RemoveRunFolder(rootFd, staging);
    struct stat own {};
    // A staging folder owned by another user is left untouched.
    if (fstat(stagingFd, &own) != 0 || own.st_uid != getuid()) {
        close(stagingFd);
        return false;
    }
    const bool done = Exists(stagingFd, kDone);
    const std::unordered_map<std::size_t, ino_t> identities = Identities(stagingFd);
    TargetFolders folders(rootFd);
    bool settled = true;
    // Last to first, the reverse of the order the files were put in place.
    for (std::size_t i = plan.files.size(); i-- > 0;) {
        const PlannedFile& file = plan.files[i];
        const std::string kept = KeptName(i);
        if (!done) {
            const auto [path, name] = Split(file.path);
            std::string ignored;
            const int fd = folders.Open(path, false, ignored);
            struct stat placed {};
            const auto identity = identities.find(i);
            // Only the very file this run wrote, and only while it holds its bytes.
            if (fd >= 0 && identity != identities.end() && fstatat(fd, name.c_str(), &placed, AT_SYMLINK_NOFOLLOW) == 0 &&
                placed.st_dev == own.st_dev && placed.st_ino == identity->second &&
                HoldsBytes(fd, name, file.size, file.crc))
                unlinkat(fd, name.c_str(), 0);
            // A file that cannot go back, because its place is taken or its folder does not open,
            // stays in the staging folder as <i>.kept. Then settled turns false and the run folder
            // is kept.
            if (Exists(stagingFd, kept) && (fd < 0 || renameat2(stagingFd, kept.c_str(), fd, name.c_str(), RENAME_NOREPLACE) != 0))
                settled = false;
        } else {
            // After done, the kept file is the replaced one and is no longer needed.
            unlinkat(stagingFd, kept.c_str(), 0);
        }
        // Results are ignored here: a name already gone is not a failure.
        unlinkat(stagingFd, StagedName(i).c_str(), 0);
        if (const auto identity = identities.find(i); identity != identities.end())
            unlinkat(stagingFd, IdentityName(i, identity->second).c_str(), 0);
    }
    // Reverse of parents first, so children go before their parents; AT_REMOVEDIR fails on any
    // folder that is not empty.
    if (!done)
        for (auto folder = plan.folders.rbegin(); folder != plan.folders.rend(); ++folder)
            unlinkat(rootFd, folder->c_str(), AT_REMOVEDIR);
    // Done goes last, once nothing but it is left to complete.
    if (settled) unlinkat(stagingFd, kDone, 0);
    close(stagingFd);
    return settled && RemoveRunFolder(rootFd, staging);
}

// Its result is not used here, and a record that does not decode leaves its run folder untouched.
void SettleEnded(int rootFd) {
    for (const RunFolder& staging : EndedRunFolders(rootFd, kPrefix, kKind))
        if (const std::optional<Plan> plan = Decoded(staging.record)) Settle(rootFd, staging, *plan);
}

}  // namespace platform::zip_journal
