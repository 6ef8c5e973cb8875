#include "wizard/pages/wizard_startup.h"

#include "platform/files/file_names.h"
#include "platform/files/whole_file.h"
#include "platform/runtime/number_text.h"
#include "saverlib/profile_keys.h"
#include "saverlib/project_record.h"
#include "saverlib/text_routines.h"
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
    return !path.empty() && std::filesystem::is_directory(path, error) && access(path.c_str(), W_OK | X_OK) == 0;
}

// The home folder takes the project's files and the build's output beside it: a folder of its
// own, never a file-system root or the Windows folder.
constexpr std::size_t kShortestHomeDir = 6;
bool IsFolderOfItsOwn(const std::string& home, const std::string& windowsDir) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path real = fs::weakly_canonical(home, error);
    if (error || home.size() < kShortestHomeDir || real == real.root_path()) return false;
    return !fs::equivalent(real, windowsDir, error);
}

std::string WithSeparator(std::string path) {
    if (!path.empty() && path.back() != platform::kPathSeparator) path += platform::kPathSeparator;
    return path;
}

}  // namespace

std::optional<std::string> ReadStartupKeys(StartupState& startup) {
    startup.WindowsDir = saver::GetWindowsDir();
    ReadHomeDirKey(startup);
    if (!IsWritableFolder(startup.HomeDir)) return KeyFault(startup, "home_dir", "an existing folder the wizard can write to");
    if (!IsFolderOfItsOwn(startup.HomeDir, startup.WindowsDir))
        return KeyFault(startup, "home_dir",
                        "a folder of its own, at least 6 characters long, neither a file-system root nor the Windows folder");
    startup.HomeDir = WithSeparator(startup.HomeDir);
    const std::filesystem::path home(startup.HomeDir.substr(0, startup.HomeDir.size() - 1));
    startup.WizardDir = WithSeparator(home.parent_path().string());

    const std::optional<std::int16_t> count = platform::TextToInteger(PackagingKey(startup, "FILECOUNT"));
    if (!count || *count < 0) return KeyFault(startup, "FILECOUNT", "the number of support files");
    const std::optional<std::int32_t> size = platform::TextToLong(PackagingKey(startup, "FILESIZE"));
    if (!size || *size < 0) return KeyFault(startup, "FILESIZE", "their size in bytes");
    startup.SupportFileCount = *count;
    startup.SupportFileSize = *size;
    return std::nullopt;
}

std::string ProjectRecordPath(const StartupState& startup) { return startup.HomeDir + kSaverName + ".lir"; }

std::optional<std::string> LoadStartupRecord(StartupState& startup) {
    const std::string path = platform::ResolveFileName(ProjectRecordPath(startup));
    const platform::WholeFile file = platform::ReadWholeFile(path);
    if (file.state == platform::WholeFile::State::Read && saver::DecodeProjectRecord(file.bytes)) {
        LoadProjectRecord(startup.Project, path);
        return std::nullopt;
    }
    startup.Project = saver::ProjectRecord{};
    startup.Project.AboutLines[0] = " ";
    if (file.state == platform::WholeFile::State::Missing) return std::nullopt;

    // Kept before any page can save over it; told once, when the copy is made.
    const std::string backup = path + ".bak";
    const platform::WholeFile kept = platform::ReadWholeFile(backup);
    if (kept.state == platform::WholeFile::State::Read && kept.bytes == file.bytes) return std::nullopt;
    if (file.state == platform::WholeFile::State::Read &&
        platform::ReplaceFileAtomically(backup, file.bytes, file.permissions))
        return "The project record " + path + " could not be read. It was kept as " + backup +
               "; the wizard starts with an empty project.";
    return "The project record " + path + " could not be read, and no copy of it could be kept as " + backup +
           ". The texts page's Next will replace it.";
}

}  // namespace wizard
