#include "wizard/core/installer_files.h"

#include "platform/files/drives.h"
#include "platform/files/file_copy.h"
#include "platform/files/free_space.h"
#include "platform/forms/message_box.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>

namespace wizard {

namespace {

void EndWithSeparator(std::string& folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
}

// The hourglass over the program's windows while a copy runs.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// The number of the version field that starts text, and text after that field and its ".".
std::uint64_t TakeVersionField(std::string_view& text) {
    const std::size_t end = std::min(text.find('.'), text.size());
    std::uint64_t number = 0;
    const std::string_view field = text.substr(0, end);
    if (std::from_chars(field.data(), field.data() + field.size(), number).ptr != field.data() + field.size()) number = 0;
    text.remove_prefix(std::min(end + 1, text.size()));
    return number;
}

}  // namespace

bool FileExists(const std::string& path) { return std::ifstream(path, std::ios::binary).is_open(); }

bool GetDriveRootPath(const std::string& path, std::string& root) {
    if (path.empty() || path.front() != '/') return false;
    root = platform::DriveOfPath(path);
    return true;
}

std::int64_t GetDriveFreeBytes(const std::string& path) {
    std::string root;
    if (!GetDriveRootPath(path, root)) return -1;
    return platform::FreeBytesAt(path);
}

std::string ReadFileVersionText(const std::string&) { return {}; }

bool IsNewerVersion(std::string_view newer, std::string_view older) {
    while (!newer.empty() || !older.empty()) {
        const std::uint64_t field = TakeVersionField(newer);
        const std::uint64_t olderField = TakeVersionField(older);
        if (field != olderField) return field > olderField;
    }
    return false;
}

std::optional<bool> CopyInstallFile(std::string srcDir, std::string dstDir, const std::string& srcName,
                                    const std::string& dstName) {
    EndWithSeparator(srcDir);
    EndWithSeparator(dstDir);
    while (!FileExists(srcDir + srcName)) {
        const platform::MessageResult answer = platform::ShowMessage(
            "Error occurred while attempting to copy file.  Could not locate file: \"" + srcDir + srcName + "\"",
            platform::MessageButtons::AbortRetryIgnore, platform::MessageIcon::Question, "SETUP");
        if (answer == platform::MessageResult::Abort) return false;
        if (answer == platform::MessageResult::Ignore) return std::nullopt;
    }
    BusyPointer busy;
    const std::string srcVer = ReadFileVersionText(srcDir + srcName);
    const std::string dstVer = ReadFileVersionText(dstDir + dstName);
    if (!srcVer.empty() && !dstVer.empty() && !IsNewerVersion(srcVer, dstVer)) return true;
    return platform::CopyWholeFile(srcDir + srcName, dstDir + dstName) == platform::CopyOutcome::Copied;
}

}  // namespace wizard
