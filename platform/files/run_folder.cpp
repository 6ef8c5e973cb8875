#include "platform/files/run_folder.h"

#include "platform/files/folder_listing.h"
#include "platform/files/zip_format.h"
#include "platform/runtime/process.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::string_view kMarkerEnd = ".run";
constexpr std::string_view kRecordEnd = "end\n";
constexpr std::size_t kTokenLength = 8;
constexpr unsigned kNameAttempts = 100;
// A marker holds a short plan; anything larger is not one.
constexpr off_t kMarkerLimit = 4 << 20;

std::string Token() {
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kTokenLength] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return {};
    std::string token;
    for (const unsigned char byte : bytes) token += kLetters[byte % kLetters.size()];
    return token;
}

std::string MarkerText(std::string_view kind, pid_t maker, const std::string& record) {
    return std::string(kind) + "\n" + std::to_string(maker) + "\n" + record + std::string(kRecordEnd);
}

// The marker appears under its name whole: written unnamed and then linked in. Where the file
// system has no unnamed files it is written under its name, and a run killed while writing it
// leaves a marker that is not whole, which no later run takes for its own.
bool WriteMarker(int parentFd, const std::string& name, const std::string& text) {
    bool named = false;
    int fd = openat(parentFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        fd = openat(parentFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        named = true;
    }
    if (fd < 0) return false;
    bool ok = zip_format::WriteAll(fd, text.data(), text.size()) && fsync(fd) == 0;
    if (ok && !named) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        ok = linkat(AT_FDCWD, self.c_str(), parentFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    const int saved = errno;
    close(fd);
    if (!ok && named) unlinkat(parentFd, name.c_str(), 0);
    errno = saved;
    return ok && fsync(parentFd) == 0;
}

// The pid of a run folder's name of the prefix; 0 when the name is not of that shape.
pid_t MakerOf(std::string_view name, const std::string& prefix) {
    if (!name.starts_with(prefix)) return 0;
    name.remove_prefix(prefix.size());
    pid_t pid = 0;
    const auto [end, problem] = std::from_chars(name.data(), name.data() + name.size(), pid);
    const std::string_view token(end, static_cast<std::size_t>(name.data() + name.size() - end));
    if (problem != std::errc() || pid <= 0 || token.size() != kTokenLength + 1 || token[0] != '-') return 0;
    for (const char c : token.substr(1))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return 0;
    return pid;
}

// The record of the marker when it is a whole marker of kind and of this run.
std::optional<std::string> ReadRecord(int parentFd, const std::string& marker, std::string_view kind, pid_t maker) {
    const int fd = openat(parentFd, marker.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::string text;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid() && info.st_nlink == 1 &&
        info.st_size <= kMarkerLimit) {
        text.resize(static_cast<std::size_t>(info.st_size));
        if (pread(fd, text.data(), text.size(), 0) != info.st_size) text.clear();
    }
    close(fd);
    const std::string head = std::string(kind) + "\n" + std::to_string(maker) + "\n";
    if (!text.starts_with(head) || !text.ends_with(kRecordEnd) || text.size() < head.size() + kRecordEnd.size())
        return std::nullopt;
    return text.substr(head.size(), text.size() - head.size() - kRecordEnd.size());
}

}  // namespace

std::optional<RunFolder> MakeRunFolder(int parentFd, const std::string& prefix, std::string_view kind,
                                       const std::string& record) {
    const std::string text = MarkerText(kind, getpid(), record);
    for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string token = Token();
        if (token.empty()) return std::nullopt;
        RunFolder folder{prefix + std::to_string(getpid()) + "-" + token, {}, getpid(), record};
        folder.marker = folder.name + std::string(kMarkerEnd);
        // A name some other file has already is not taken, so a marker never names another's folder.
        struct stat info {};
        if (fstatat(parentFd, folder.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (!WriteMarker(parentFd, folder.marker, text)) {
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        if (mkdirat(parentFd, folder.name.c_str(), 0700) == 0) return folder;
        const int saved = errno;
        unlinkat(parentFd, folder.marker.c_str(), 0);
        errno = saved;
        if (saved != EEXIST) return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

std::vector<RunFolder> EndedRunFolders(int parentFd, const std::string& prefix, std::string_view kind) {
    std::vector<RunFolder> ended;
    for (const std::string& marker : NamesIn(parentFd)) {
        if (!marker.ends_with(kMarkerEnd)) continue;
        const std::string name = marker.substr(0, marker.size() - kMarkerEnd.size());
        const pid_t maker = MakerOf(name, prefix);
        if (maker == 0 || ProcessExists(maker)) continue;
        if (std::optional<std::string> record = ReadRecord(parentFd, marker, kind, maker))
            ended.push_back({name, marker, maker, std::move(*record)});
    }
    return ended;
}

bool RemoveRunFolder(int parentFd, const RunFolder& folder) {
    if (unlinkat(parentFd, folder.name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) return false;
    return unlinkat(parentFd, folder.marker.c_str(), 0) == 0 || errno == ENOENT;
}

}  // namespace platform
