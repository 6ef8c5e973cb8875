#include "wizard/core/installer_files.h"

#include "platform/files/drives.h"
#include "platform/files/file_copy.h"
#include "platform/files/free_space.h"
#include "platform/forms/message_box.h"

#include <QCursor>
#include <QGuiApplication>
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
    return platform::CopyWholeFile(srcDir + srcName, dstDir + dstName) == platform::CopyOutcome::Copied;
}

}  // namespace wizard
