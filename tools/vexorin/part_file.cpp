#include "part_file.h"

#include "folder_names.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vexorin {

namespace {

// Not a media name, so a file left behind by a crash never shows up in the show.
constexpr std::string_view kTempPrefix = ".vexorin.part.";
constexpr const char* kTempName = ".vexorin.part.XXXXXX";
constexpr std::size_t kTempNameLength = std::char_traits<char>::length(kTempName);

// The one place a signal handler can find the file being written: a fixed buffer, since the
// handler may neither allocate nor lock.
char activePath[PATH_MAX];
volatile std::sig_atomic_t activePathSet = 0;

void SetActivePath(const std::string& path) {
    activePathSet = 0;
    if (path.empty() || path.size() >= sizeof activePath) return;
    std::memcpy(activePath, path.c_str(), path.size() + 1);
    activePathSet = 1;
}

// mkstemp makes 0600; a picture is readable as any file the user creates.
mode_t CreationMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void RemoveStalePartFiles(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (name.size() == kTempNameLength && name.starts_with(kTempPrefix) && it->is_regular_file(ignored))
            fs::remove(it->path(), ignored);
    }
}

void RemoveActivePartFile() {
    if (activePathSet) unlink(activePath);
}

PartFile::PartFile(const std::filesystem::path& folder) : folder_(folder), tempPath_((folder / kTempName).string()) {
    fd_ = mkstemp(tempPath_.data());
    if (fd_ < 0)
        tempPath_.clear();
    else if (fchmod(fd_, CreationMode()) != 0)
        Close();  // not opened; the destructor removes it
    SetActivePath(tempPath_);
}

PartFile::~PartFile() {
    Close();
    if (!committed_ && !tempPath_.empty()) unlink(tempPath_.c_str());
    activePathSet = 0;
}

bool PartFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        size_ += static_cast<std::uint64_t>(written);
    }
    return true;
}

bool PartFile::Commit(std::string_view name) {
    if (fd_ < 0 || fsync(fd_) != 0 || !Close()) return false;
    committed_ = std::rename(tempPath_.c_str(), FolderEntryFor(folder_, name).c_str()) == 0;
    return committed_;
}

bool PartFile::Close() {
    if (fd_ < 0) return true;
    const int result = close(fd_);
    fd_ = -1;
    return result == 0;
}

}  // namespace vexorin
