/*
 * Installs the wizard's support files into its home and base folders and records them as keys of
 * its settings file. InstallHome lists the sources, then StageAll checks the free space and copies
 * every file to a hidden staging name beside its target. Next it sets aside an unreadable settings
 * file, and PutInPlace renames each staged file over its target. Last, WriteKeys stores the list
 * in one ProfileBatch commit. Each failing step removes the staged copies and leaves its reason in
 * error.
 */
#include "wizard/core/home_install.h"

#include "platform/files/file_copy.h"
#include "platform/files/file_names.h"
#include "platform/files/free_space.h"
#include "platform/files/home_folder.h"
#include "platform/files/profile_batch.h"
#include "platform/files/profile_file.h"
#include "platform/files/whole_file.h"
#include "wizard/core/packaging_steps.h"
#include "wizard/core/wizard_settings.h"

#include <algorithm>
#include <cstdint>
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

// An empty path becomes the separator alone; a path already ending in one is returned unchanged.
std::string WithSeparator(std::string path) {
    if (path.empty() || path.back() != platform::kPathSeparator) path += platform::kPathSeparator;
    return path;
}

// The plain files of folder, sorted by name; none when the folder is missing.
std::vector<fs::path> PlainFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // A missing folder, or a path that is not a folder, gives an empty list, so an absent "base"
    // subfolder stages nothing.
    if (!fs::is_directory(folder, error)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error)) files.push_back(entry.path());
    // Sorting fixes the order of SUPFILE1..n, whatever order the directory gives.
    std::sort(files.begin(), files.end());
    return files;
}

// A support file on its way in: copied whole under a staging name beside its place first, so
// that the installed file is replaced only by a whole one.
struct StagedFile {
    fs::path source;
    fs::path target;
    fs::path staged;
    std::uintmax_t size = 0;
};

// For example, files/x.dll stages as files/.x.dll.install. It sits in the same folder, so the
// later rename stays on one file system.
fs::path StagingName(const fs::path& target) { return target.parent_path() / ("." + target.filename().string() + ".install"); }

void RemoveStaged(const std::vector<StagedFile>& files) {
    for (const StagedFile& file : files) {
        std::error_code ignored;
        fs::remove(file.staged, ignored);
    }
}

// A negative free count means the space cannot be told, and the text says so instead of naming a
// number.
std::string DiskFullText(const std::string& folder, std::uintmax_t needed) {
    const std::int64_t free = platform::FreeBytesAt(folder);
    return "The disk that holds " + folder + " is full: the support files need " + SizeText(static_cast<std::int64_t>(needed)) + ", " +
           (free < 0 ? std::string("and its free space cannot be told") : SizeText(free) + " are free") +
           ". The earlier installation is left as it was.";
}

// Every file copied to its staging name, or none: a failed copy removes what was staged.
bool StageAll(std::vector<StagedFile>& files, const std::string& folder, std::string& error) {
    // Every size is read before anything is copied, so an unreadable source fails with nothing
    // staged.
    std::uintmax_t needed = 0;
    for (StagedFile& file : files) {
        std::error_code failure;
        file.size = fs::file_size(file.source, failure);
        if (failure) {
            error = "Cannot read " + file.source.string() + ": " + failure.message();
            return false;
        }
        needed += file.size;
    }
    // Only the home folder's disk is measured. A free space that cannot be told (negative) does
    // not stop the copies.
    const std::int64_t free = platform::FreeBytesAt(folder);
    if (free >= 0 && static_cast<std::uintmax_t>(free) < needed) {
        error = DiskFullText(folder, needed);
        return false;
    }
    for (const StagedFile& file : files) {
        const platform::CopyOutcome outcome = platform::CopyWholeFile(file.source.string(), file.staged.string());
        std::error_code failure;
        // A copy counts only when the staged file's size equals the source's size read earlier.
        if (outcome == platform::CopyOutcome::Copied && fs::file_size(file.staged, failure) == file.size && !failure) continue;
        // All staging names are removed, including those not yet made; each removal's error is
        // ignored.
        RemoveStaged(files);
        error = outcome == platform::CopyOutcome::DiskFull
                    ? DiskFullText(folder, needed)
                    : "Cannot copy " + file.source.string() + " to " + file.target.parent_path().string();
        return false;
    }
    return true;
}

bool PutInPlace(const std::vector<StagedFile>& files, std::string& error) {
    for (const StagedFile& file : files) {
        std::error_code failure;
        // On POSIX a rename replaces an existing target in one step, so the target is either the
        // old file or the whole new one.
        fs::rename(file.staged, file.target, failure);
        if (failure) {
            // Files renamed before this one stay in place; only the remaining staging names are
            // removed.
            RemoveStaged(files);
            error = "Cannot put " + file.target.string() + " in place: " + failure.message();
            return false;
        }
    }
    return true;
}

// A settings file the keys cannot be read from is kept aside, as a damaged record is, so that a
// fresh one can take its place.
bool SetAsideUnreadable(const std::string& file, std::string& keptAs, std::string& error) {
    const std::string path = platform::ResolveFileName(file);
    std::error_code failure;
    // A missing file, or one that reads fine, passes untouched; only an existing regular file that
    // cannot be read is moved.
    if (platform::ReadWholeFile(path).state != platform::WholeFile::State::Unreadable || !fs::is_regular_file(path, failure))
        return true;
    keptAs = path + ".bak";
    fs::rename(path, keptAs, failure);
    if (!failure) return true;
    error = "Cannot keep the unreadable " + path + " as " + keptAs + ": " + failure.message();
    // Cleared so the caller never reports a .bak that was not made.
    keptAs.clear();
    return false;
}

// All keys in one rewrite of the file, so that it lists either the earlier files or these.
bool WriteKeys(const HomeInstallation& installed, const std::vector<std::uintmax_t>& sizes, const std::string& windowsDir,
               std::string& error) {
    const std::string file = WizardSettingsFile(windowsDir);
    // The writes are gathered in the batch and reach the file only at Commit.
    platform::ProfileBatch keys(file);
    bool written = keys.Write(kWizardSection, "home_dir", installed.homeFolder) &&
                   keys.Write(kWizardSection, "FILECOUNT", std::to_string(installed.supportFiles.size())) &&
                   keys.Write(kWizardSection, "FILESIZE", std::to_string(installed.supportBytes));
    // Numbering starts at 1: SUPFILE1 and SUPSIZE1 describe supportFiles[0].
    for (std::size_t n = 1; written && n <= installed.supportFiles.size(); ++n)
        written = keys.Write(kWizardSection, SupportFileKey(n), installed.supportFiles[n - 1]) &&
                  keys.Write(kWizardSection, SupportSizeKey(n), std::to_string(sizes[n - 1]));
    // Keys of an earlier, longer list would be read by nobody, but they would mislead a reader.
    const auto listed = [&file](std::size_t n) {
        return !platform::ReadProfileString(kWizardSection, SupportFileKey(n), 2, file).empty() ||
               !platform::ReadProfileString(kWizardSection, SupportSizeKey(n), 2, file).empty();
    };
    // For example, an earlier list of 5 and a new one of 3 delete keys 4 and 5. The loop stops at
    // the first number with neither key set.
    for (std::size_t n = installed.supportFiles.size() + 1; written && listed(n); ++n)
        written = keys.DeleteKey(kWizardSection, SupportFileKey(n)) && keys.DeleteKey(kWizardSection, SupportSizeKey(n));
    // A failed write skips Commit, so the file keeps its earlier keys.
    if (!written || !keys.Commit()) {
        error = "Cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace

std::string DefaultBaseFolder() {
    return WithSeparator(platform::HomeFolder() + "/.local/share/pelmora");
}

bool InstallHome(const std::string& baseFolder, const std::string& supportFolder, const std::string& windowsDir,
                 HomeInstallation& installed, std::string& error) {
    std::error_code failure;
    // The folder is stored absolute and normalized, so home_dir never depends on the current
    // directory.
    const fs::path base = fs::absolute(baseFolder, failure).lexically_normal();
    installed.baseFolder = WithSeparator(base.string());
    installed.homeFolder = WithSeparator(installed.baseFolder + kHomeFolderName);
    fs::create_directories(installed.homeFolder, failure);
    // create_directories reports no error for a path that already exists, so a plain file standing
    // at that path is caught here.
    if (failure || !fs::is_directory(installed.homeFolder)) {
        error = "Cannot make the folder " + installed.homeFolder;
        return false;
    }

    const std::vector<fs::path> homeFiles = PlainFiles(supportFolder);
    std::vector<StagedFile> staged;
    const auto stage = [&staged](const std::vector<fs::path>& files, const std::string& folder) {
        for (const fs::path& file : files) {
            const fs::path target = fs::path(folder) / file.filename();
            staged.push_back({file, target, StagingName(target)});
        }
    };
    // Home files are staged first, so staged[i] below is homeFiles[i] for every i under
    // homeFiles.size(); this order must be kept.
    stage(homeFiles, installed.homeFolder);
    stage(PlainFiles(fs::path(supportFolder) / "base"), installed.baseFolder);
    if (!StageAll(staged, installed.homeFolder, error)) return false;

    installed.supportFiles.clear();
    installed.supportBytes = 0;
    std::vector<std::uintmax_t> sizes;
    for (std::size_t i = 0; i < homeFiles.size(); ++i) {
        const std::string name = homeFiles[i].filename().string();
        // Files taken by name are still copied but are left out of the FILECOUNT, FILESIZE and
        // SUPFILE keys.
        if (kTakenByName.count(name)) continue;
        installed.supportFiles.push_back(name);
        sizes.push_back(staged[i].size);
        installed.supportBytes += static_cast<long long>(staged[i].size);
    }
    // FILESIZE must fit an int32: more than 2,147,483,647 bytes fails before any file is put in
    // place.
    if (installed.supportBytes > std::numeric_limits<std::int32_t>::max()) {
        RemoveStaged(staged);
        error = "The support files are larger than FILESIZE can hold";
        return false;
    }
    installed.settingsKeptAs.clear();
    if (!SetAsideUnreadable(WizardSettingsFile(windowsDir), installed.settingsKeptAs, error)) {
        RemoveStaged(staged);
        return false;
    }
    // Keys are written only after every file is in place, so they never list files that did not
    // arrive.
    return PutInPlace(staged, error) && WriteKeys(installed, sizes, windowsDir, error);
}

}  // namespace wizard
