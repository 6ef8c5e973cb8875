#include "wizard/core/home_install.h"

#include "platform/files/file_names.h"
#include "platform/files/profile_file.h"
#include "wizard/core/wizard_settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

namespace wizard {

namespace fs = std::filesystem;

namespace {

// Not support files of a package: the build takes them by name (the cabinet without the
// download program, the CD's autorun file).
const std::set<std::string> kTakenByName = {"blank.cab", "autorxx.in_"};

std::string WithSeparator(std::string path) {
    if (path.empty() || path.back() != platform::kPathSeparator) path += platform::kPathSeparator;
    return path;
}

// The plain files of folder, sorted by name; none when the folder is missing.
std::vector<fs::path> PlainFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool CopyInto(const std::vector<fs::path>& files, const fs::path& folder, std::string& error) {
    for (const fs::path& file : files) {
        std::error_code failure;
        fs::copy_file(file, folder / file.filename(), fs::copy_options::overwrite_existing, failure);
        if (failure) {
            error = "Cannot copy " + file.string() + " to " + folder.string() + ": " + failure.message();
            return false;
        }
    }
    return true;
}

bool WriteKeys(const HomeInstallation& installed, const std::string& windowsDir, std::string& error) {
    const std::string file = WizardSettingsFile(windowsDir);
    bool written = platform::WriteProfileString(kWizardSection, "home_dir", installed.homeFolder, file) &&
                   platform::WriteProfileString(kWizardSection, "FILECOUNT", std::to_string(installed.supportFiles.size()), file) &&
                   platform::WriteProfileString(kWizardSection, "FILESIZE", std::to_string(installed.supportBytes), file);
    for (std::size_t n = 1; written && n <= installed.supportFiles.size(); ++n)
        written = platform::WriteProfileString(kWizardSection, "SUPFILE" + std::to_string(n), installed.supportFiles[n - 1], file);
    // Keys of an earlier, longer list would be read by nobody, but they would mislead a reader.
    for (std::size_t n = installed.supportFiles.size() + 1;
         written && !platform::ReadProfileString(kWizardSection, "SUPFILE" + std::to_string(n), 2, file).empty(); ++n)
        written = platform::DeleteProfileKey(kWizardSection, "SUPFILE" + std::to_string(n), file);
    if (!written) error = "Cannot write " + file;
    return written;
}

}  // namespace

std::string DefaultBaseFolder() {
    const char* home = std::getenv("HOME");
    return WithSeparator(std::string(home ? home : "") + "/.local/share/pelmora");
}

bool InstallHome(const std::string& baseFolder, const std::string& supportFolder, const std::string& windowsDir,
                 HomeInstallation& installed, std::string& error) {
    std::error_code failure;
    const fs::path base = fs::absolute(baseFolder, failure).lexically_normal();
    installed.baseFolder = WithSeparator(base.string());
    installed.homeFolder = WithSeparator(installed.baseFolder + kHomeFolderName);
    fs::create_directories(installed.homeFolder, failure);
    if (failure || !fs::is_directory(installed.homeFolder)) {
        error = "Cannot make the folder " + installed.homeFolder;
        return false;
    }

    const std::vector<fs::path> homeFiles = PlainFiles(supportFolder);
    if (!CopyInto(homeFiles, installed.homeFolder, error)) return false;
    if (!CopyInto(PlainFiles(fs::path(supportFolder) / "base"), installed.baseFolder, error)) return false;

    installed.supportFiles.clear();
    installed.supportBytes = 0;
    for (const fs::path& file : homeFiles) {
        const std::string name = file.filename().string();
        if (kTakenByName.count(name)) continue;
        installed.supportFiles.push_back(name);
        installed.supportBytes += static_cast<long long>(fs::file_size(file, failure));
    }
    if (installed.supportBytes > std::numeric_limits<std::int32_t>::max()) {
        error = "The support files are larger than FILESIZE can hold";
        return false;
    }
    return WriteKeys(installed, windowsDir, error);
}

}  // namespace wizard
