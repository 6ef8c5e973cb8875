/*
 * Checks and manages the folders of a build: the chosen destination, the sstemp staging folders a
 * package is assembled in, and the package list recording what a build put into its destination.
 * Staging folders carry a subfolder naming this process. PublishPackage either renames staging
 * into place or moves the listed files in. RemoveLeftovers uses those marks and ".part<pid>"
 * suffixes to find what ended builds left.
 */
#include "wizard/core/build_folders.h"

#include "platform/files/file_names.h"
#include "platform/files/folder_listing.h"
#include "platform/files/path_checks.h"
#include "platform/forms/message_box.h"
#include "platform/runtime/ascii_case.h"
#include "platform/runtime/number_text.h"
#include "platform/runtime/process.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace wizard {

namespace {

namespace fs = std::filesystem;

// Paths are compared in absolute form with symlinks in their existing part resolved; a trailing
// separator is stripped, so "/a/b/" and "/a/b" both give "/a/b".
fs::path Normal(const std::string& path) {
    std::error_code ignored;
    fs::path normal = fs::weakly_canonical(fs::absolute(path, ignored), ignored).lexically_normal();
    if (normal.has_filename()) return normal;
    return normal.parent_path();
}

// inner is outer or lies inside it.
bool Within(const fs::path& inner, const fs::path& outer) {
    // Equal paths give ".", which counts as within; paths with no relative form give an empty path
    // and do not.
    const fs::path relative = inner.lexically_relative(outer);
    return !relative.empty() && *relative.begin() != "..";
}

std::string WithoutSeparator(const std::string& path) { return platform::WithoutTrailingSeparator(path); }

// The subfolder of a staging folder that names the process of its build.
constexpr const char* kOwnerPrefix = ".pelmora-build-";

bool AllDigits(const std::string& text) {
    return !text.empty() && text.size() < 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// No process of that number runs, or it is this one (whose build has not started yet).
bool ProcessGone(const std::string& digits) {
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    if (pid <= 0) return false;
    if (pid == ::getpid()) return true;
    return !platform::ProcessExists(pid);
}

// Matches "sstemp" in any case followed by one or two digits, the names MakeStagingFolder gives
// (sstemp0 to sstemp59).
bool IsStagingName(const std::string& name) {
    return platform::EqualsIgnoringAsciiCase(std::string_view(name).substr(0, std::min<std::size_t>(name.size(), 6)), "SSTEMP") && name.size() > 6 && name.size() <= 8 && AllDigits(name.substr(6));
}

// The process number a staging folder names, or empty.
std::string StagingOwner(const fs::path& folder) {
    std::error_code error;
    // Only the first entry with the owner prefix and an all-digit remainder counts. A folder that
    // cannot be listed gives empty, so RemoveLeftovers keeps it.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(kOwnerPrefix) && AllDigits(name.substr(std::string(kOwnerPrefix).size())))
            return name.substr(std::string(kOwnerPrefix).size());
    }
    return {};
}

void RemoveOwnerMark(const std::string& staging) {
    std::error_code error;
    fs::remove(staging + kOwnerPrefix + std::to_string(::getpid()), error);
}

bool WriteList(const std::string& folder, const std::vector<std::string>& targets) {
    std::ofstream list(folder + kPackageListFile, std::ios::binary | std::ios::trunc);
    for (const std::string& name : targets) list << name << '\n';
    return static_cast<bool>(list.flush());
}

}  // namespace

std::string BuildFolderRefusal(const std::string& folder, const WizardContext& wizard) {
    const fs::path build = Normal(folder);
    struct Guarded {
        std::string path;
        const char* what;
        bool insideAllowed;
    };
    const PageSettingsState& settings = wizard.settings;
    // The image folder is guarded only when FlashMode is not -1, and the projector's folder only
    // when it is -1; an empty path skips its entry.
    const Guarded guarded[] = {
        {settings.FlashMode == -1 ? std::string() : settings.ImageDir, "the image folder", false},
        {settings.FlashMode == -1 ? settings.FlashExeDir : std::string(), "the projector program's folder", false},
        {wizard.startup.HomeDir, "the wizard's home folder", false},
        {wizard.startup.WizardDir, "the wizard's folder", true},
    };
    for (const Guarded& g : guarded) {
        if (g.path.empty()) continue;
        const fs::path other = Normal(g.path);
        // Refused when a guarded folder equals the build folder or lies inside it, and, unless
        // insideAllowed, when the build folder lies inside it. So a build may go inside the
        // wizard's folder but may not equal or contain it.
        if (Within(other, build) || (!g.insideAllowed && Within(build, other)))
            return "The screen saver cannot be built into " + WithoutSeparator(folder) + ": it would mix with " + g.what +
                   " " + WithoutSeparator(g.path) + ". Please choose another destination.";
    }
    return {};
}

std::vector<std::string> EarlierPackageFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::ifstream list(folder + kPackageListFile, std::ios::binary);
    // Lines that platform::IsBareName rejects, and the list's own name, are dropped; the names
    // kept are the ones PublishPackage may later delete.
    for (std::string line; std::getline(list, line);)
        if (platform::IsBareName(line) && line != kPackageListFile) names.push_back(line);
    return names;
}

bool PrepareOutputFolder(const std::string& folder, const std::vector<std::string>& targets) {
    std::error_code error;
    if (!fs::exists(WithoutSeparator(folder), error)) return true;
    const std::string path = WithoutSeparator(folder);
    if (platform::ShowMessage("Destination directory already exists.\r\rThe files an earlier build put into the "
                              "following directory will be replaced:\r" +
                                  path + "\r\rDo you want to continue ?",
                              platform::MessageButtons::YesNo, platform::MessageIcon::Question,
                              "Confirmation") != platform::MessageResult::Yes)
        return false;
    const std::vector<std::string> earlier = EarlierPackageFiles(folder);
    std::string foreign;
    // A file is foreign when a target would overwrite it and no earlier package list claims it; a
    // folder that cannot be listed yields no names.
    for (const std::string& name : platform::ListNormalFiles(path).value_or(std::vector<std::string>{}))
        if (std::find(targets.begin(), targets.end(), name) != targets.end() &&
            std::find(earlier.begin(), earlier.end(), name) == earlier.end())
            foreign += "\r" + name;
    if (foreign.empty()) return true;
    platform::ShowMessage("These files in " + path + " were not made by the wizard and would be replaced:" + foreign +
                          "\r\rPlease move them or choose another destination.");
    return false;
}

std::string MakeStagingFolder(const std::string& parent, int second) {
    const std::string base = WithoutSeparator(parent) + "/sstemp";
    std::error_code error;
    fs::create_directories(WithoutSeparator(parent), error);
    // For example, second 58 tries sstemp58, sstemp59, sstemp0 and on; create_directory returns
    // false for a name already taken, so that name is skipped.
    for (int i = 0; i < 60; ++i) {
        const std::string path = base + std::to_string((second + i) % 60);
        if (!fs::create_directory(path, error)) continue;
        // If the owner mark cannot be made, the new folder is removed and no further name is
        // tried.
        if (fs::create_directory(path + "/" + kOwnerPrefix + std::to_string(::getpid()), error)) return path + "/";
        fs::remove_all(path, error);
        return {};
    }
    return {};
}

void RemoveLeftovers(const std::string& folder, const std::vector<std::string>& packages) {
    std::error_code error;
    std::vector<fs::path> gone;
    for (fs::directory_iterator it(WithoutSeparator(folder), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code kindError;
        if (it->is_directory(kindError) && !it->is_symlink(kindError) && IsStagingName(name)) {
            const std::string owner = StagingOwner(it->path());
            if (!owner.empty() && ProcessGone(owner)) gone.push_back(it->path());
            continue;
        }
        // For example, "saver.scr.part4242" gives package "saver.scr" and pid "4242"; the file
        // goes only if that package is named and process 4242 is gone or is this one.
        const std::size_t part = name.rfind(".part");
        if (part == std::string::npos || !it->is_regular_file(kindError) || it->is_symlink(kindError)) continue;
        const std::string digits = name.substr(part + 5);
        if (std::find(packages.begin(), packages.end(), name.substr(0, part)) != packages.end() && AllDigits(digits) &&
            ProcessGone(digits))
            gone.push_back(it->path());
    }
    for (const fs::path& path : gone) fs::remove_all(path, error);
}

void RemoveStagingFolder(const std::string& path) {
    const std::string folder = WithoutSeparator(path);
    // The name check keeps remove_all from running on anything but an sstemp-named folder.
    if (!IsStagingName(fs::path(folder).filename().string())) {
        platform::ShowMessage("Error: Failed to remove temperory directory.");
        return;
    }
    std::error_code error;
    fs::remove_all(folder, error);
    if (error) platform::ShowMessage("Failed to remove temperory folder; Err: " + platform::NumberText(error.value()));
}

bool PublishPackage(const std::string& staging, const std::string& folder, const std::vector<std::string>& targets) {
    const std::string path = WithoutSeparator(folder);
    std::error_code error;
    // The list is written into staging first, so it arrives with the files whichever branch below
    // runs.
    if (!WriteList(staging, targets)) {
        platform::ShowMessage("Failed to write " + staging + kPackageListFile);
        return false;
    }
    if (!fs::exists(path, error)) {
        // The whole folder becomes the package: the mark of its build is not part of it.
        RemoveOwnerMark(staging);
        fs::rename(WithoutSeparator(staging), path, error);
        if (!error) return true;
        platform::ShowMessage("Failed to move the screen saver into " + path);
        return false;
    }
    // Files the earlier build listed that this build does not make are deleted; listed names that
    // are also targets are replaced by the moves below.
    for (const std::string& name : EarlierPackageFiles(path + "/"))
        if (std::find(targets.begin(), targets.end(), name) == targets.end()) fs::remove(path + "/" + name, error);
    std::vector<std::string> moved = targets;
    moved.push_back(kPackageListFile);
    // The list file moves last, after every target; the first failed move stops here and leaves
    // staging in place.
    for (const std::string& name : moved) {
        fs::rename(staging + name, path + "/" + name, error);
        if (error) {
            platform::ShowMessage("Failed to move " + staging + name + " into " + path);
            return false;
        }
    }
    RemoveStagingFolder(staging);
    return true;
}

}  // namespace wizard
