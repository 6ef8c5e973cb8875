/*
 * Reads the wizard settings file's keys into the startup state, checks each against the disk, and
 * loads the project record from the home folder. ReadStartupKeys rejects an oversized settings
 * file, then checks the home folder and derives the wizard folder from it. It then reads the
 * support-file count and total size, and compares each listed support file with the disk.
 * ProjectRecordPath and LoadStartupRecord rely on HomeDir as ReadStartupKeys leaves it, ending in
 * the separator. Each fault comes back as a message for the user; nullopt means start-up can go
 * on.
 */
#include "wizard/pages/wizard_startup.h"

#include "platform/files/file_names.h"
#include "platform/files/path_checks.h"
#include "platform/files/whole_file.h"
#include "platform/runtime/number_text.h"
#include "saverlib/profile_keys.h"
#include "saverlib/project_record.h"
#include "saverlib/text_routines.h"
#include "wizard/core/packaging_steps.h"
#include "wizard/core/project_record_file.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/wizard_settings.h"

#include <filesystem>
#include <unistd.h>

namespace wizard {

namespace {

std::string KeyFault(const StartupState& startup, const std::string& key, const std::string& need) {
    return "The wizard settings file " + WizardSettingsFile(startup.WindowsDir) + " has no usable key " + key + " (" +
           need + ").\nRun \"pelmora --install-home\" to install the wizard's home folder.";
}

bool IsWritableFolder(const std::string& path) {
    std::error_code error;
    // The error_code overload makes a failed status query count as "not a folder" instead of
    // throwing. X_OK is needed as well as W_OK so that files can be created inside the folder.
    return !path.empty() && std::filesystem::is_directory(path, error) && access(path.c_str(), W_OK | X_OK) == 0;
}

// The home folder takes the project's files and the build's output beside it: a folder of its
// own, never a file-system root or the Windows folder.
constexpr std::size_t kShortestHomeDir = 6;
bool IsFolderOfItsOwn(const std::string& home, const std::string& windowsDir) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path real = fs::weakly_canonical(home, error);
    // The length test applies to the text as given. For example, "/tmp/" has 5 characters and is
    // rejected even though it is not a root.
    if (error || home.size() < kShortestHomeDir || real == real.root_path()) return false;
    return !fs::equivalent(real, windowsDir, error);
}

// A support file the installation listed is in the home folder at the size it listed; a copy
// cut short would go into every package.
std::optional<std::string> SupportFilesFault(const StartupState& startup) {
    std::string unlike;
    // Support files are numbered from 1, so a count of 0 checks nothing.
    for (std::int16_t n = 1; n <= startup.SupportFileCount; ++n) {
        const std::string name = ReadSupportFileName(startup, n);
        if (!platform::IsBareName(name)) continue;  // the build names it
        // If the size key is missing or not a number, only the file's existence is checked.
        const std::optional<std::int32_t> listed = platform::TextToLong(PackagingKey(startup, SupportSizeKey(static_cast<std::size_t>(n))));
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(platform::ResolveFileName(startup.HomeDir + name), error);
        // Any failure to get a size, not only absence, is reported as "missing".
        if (error)
            unlike += "\n" + name + ": missing";
        else if (listed && size != static_cast<std::uintmax_t>(*listed))
            unlike += "\n" + name + ": " + SizeText(static_cast<std::int64_t>(size)) + ", " + SizeText(*listed) + " listed";
    }
    if (unlike.empty()) return std::nullopt;
    return "These support files in " + startup.HomeDir + " are not as " + WizardSettingsFile(startup.WindowsDir) +
           " lists them:" + unlike + "\nRun \"pelmora --install-home\" to install them again.";
}

std::string WithSeparator(std::string path) {
    // The separator is added at most once. An empty path stays empty.
    if (!path.empty() && path.back() != platform::kPathSeparator) path += platform::kPathSeparator;
    return path;
}

}  // namespace

std::optional<std::string> ReadStartupKeys(StartupState& startup) {
    startup.WindowsDir = saver::GetWindowsDir();
    const std::string settingsFile = platform::ResolveFileName(WizardSettingsFile(startup.WindowsDir));
    // The size is checked before any key is read.
    if (const std::string tooLarge = platform::TooLargeToRead(settingsFile); !tooLarge.empty())
        return "The wizard settings file " + settingsFile + " cannot be read: " + tooLarge +
               ".\nRun \"pelmora --install-home\" to set it aside and install the wizard's home folder again.";
    ReadHomeDirKey(startup);
    if (!IsWritableFolder(startup.HomeDir)) return KeyFault(startup, "home_dir", "an existing folder the wizard can write to");
    if (!IsFolderOfItsOwn(startup.HomeDir, startup.WindowsDir))
        return KeyFault(startup, "home_dir",
                        "a folder of its own, at least 6 characters long, neither a file-system root nor the Windows folder");
    startup.HomeDir = WithSeparator(startup.HomeDir);
    // The trailing separator is stripped because parent_path of "/srv/wiz/home/" is
    // "/srv/wiz/home". Stripped, "/srv/wiz/home" gives "/srv/wiz", and WizardDir becomes
    // "/srv/wiz/".
    const std::filesystem::path home(startup.HomeDir.substr(0, startup.HomeDir.size() - 1));
    startup.WizardDir = WithSeparator(home.parent_path().string());

    const std::optional<std::int16_t> count = platform::TextToInteger(PackagingKey(startup, "FILECOUNT"));
    // A negative count or size is as unusable as a missing key.
    if (!count || *count < 0) return KeyFault(startup, "FILECOUNT", "the number of support files");
    const std::optional<std::int32_t> size = platform::TextToLong(PackagingKey(startup, "FILESIZE"));
    if (!size || *size < 0) return KeyFault(startup, "FILESIZE", "their size in bytes");
    startup.SupportFileCount = *count;
    startup.SupportFileSize = *size;
    // Support files are compared only after both keys have passed.
    return SupportFilesFault(startup);
}

std::string ProjectRecordPath(const StartupState& startup) { return startup.HomeDir + saver::LCase(kSaverName) + ".lir"; }

std::optional<std::string> LoadStartupRecord(StartupState& startup) {
    const std::string path = platform::ResolveFileName(ProjectRecordPath(startup));
    const platform::WholeFile file = platform::ReadWholeFile(path);
    // The record is loaded only when the whole file was read and its bytes decode.
    if (file.state == platform::WholeFile::State::Read && saver::DecodeProjectRecord(file.bytes)) {
        LoadProjectRecord(startup.Project, path);
        return std::nullopt;
    }
    startup.Project = saver::ProjectRecord{};
    startup.Project.AboutLines[0] = " ";
    // A missing record is not a fault; the empty record stands.
    if (file.state == platform::WholeFile::State::Missing) return std::nullopt;

    // Kept before any page can save over it; told once, when the copy is made.
    const std::string backup = path + ".bak";
    const platform::WholeFile kept = platform::ReadWholeFile(backup);
    // A backup with identical bytes means the user was already told on an earlier start, so
    // nothing is returned.
    if (kept.state == platform::WholeFile::State::Read && kept.bytes == file.bytes) return std::nullopt;
    // The copy is made only from bytes that were actually read. A file that could not be read, or
    // a failed write, falls through to the second message.
    if (file.state == platform::WholeFile::State::Read &&
        platform::ReplaceFileAtomically(backup, file.bytes, file.permissions))
        return "The project record " + path + " could not be read. It was kept as " + backup +
               "; the wizard starts with an empty project.";
    return "The project record " + path + " could not be read, and no copy of it could be kept as " + backup +
           ". The texts page's Next will replace it.";
}

}  // namespace wizard
