#include "tools/sfx/installer_run.h"

#include "platform/files/file_names.h"
#include "platform/files/file_volumes.h"
#include "platform/runtime/process.h"
#include "tools/setup/install_names.h"
#include "tools/sfx/installer_read.h"
#include "tools/sfx/volume_join.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace sfx {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDamagedText = "This installer is damaged and cannot be used: ";
constexpr const char* kPrivateFolder = "%t/%r";

// The texts come with CR for a line break.
std::string ShownText(std::string text) {
    for (char& c : text)
        if (c == '\r') c = '\n';
    return text;
}

void ReplaceAll(std::string& text, const std::string& find, const std::string& replacement) {
    for (std::size_t pos = text.find(find); pos != std::string::npos; pos = text.find(find, pos + replacement.size()))
        text.replace(pos, find.size(), replacement);
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

// A fresh folder only this user can enter, under the cache folder (/tmp may forbid running
// programs), removed with the object.
class PrivateFolder {
public:
    PrivateFolder() {
        const fs::path base = CacheFolder();
        std::error_code error;
        fs::create_directories(base, error);
        std::string pattern = (base / "installer-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code error;
        if (!path_.empty()) fs::remove_all(path_, error);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Runs the package's program from folder, where it must be; 0 when the package names none.
int RunPackageProgram(const OpenedInstaller& installer, const std::string& folder, setup::UserDialog& dialog) {
    std::string program = installer.Value("ProgramToRun");
    if (program.empty()) return 0;
    ReplaceAll(program, "%d", folder);
    const fs::path programPath = fs::path(program).lexically_normal();
    if (programPath.parent_path() != fs::path(folder).lexically_normal() || !fs::is_regular_file(programPath)) {
        dialog.Tell(std::string(kDamagedText) + "it names no program of its own to run.", true);
        return kDamaged;
    }
    std::optional<platform::ChildProcess> child = platform::StartProcess({programPath.string()}, folder);
    if (!child) {
        dialog.Tell("The setup could not be started.", true);
        return kNotExtracted;
    }
    return child->Wait();
}

int ExtractAndRun(OpenedInstaller& installer, const std::string& folder, setup::UserDialog& dialog,
                  const platform::ZipExtraction& how = {}) {
    std::string error;
    if (!installer.reader.ExtractTo(folder, installer.PackageFiles(), error, how)) {
        dialog.Tell("The files could not be extracted: " + error, true);
        return kNotExtracted;
    }
    const int status = RunPackageProgram(installer, folder, dialog);
    if (const std::string completion = installer.Value("Text11"); status == 0 && !completion.empty())
        dialog.Tell(ShownText(completion), false);
    return status;
}

// The folder the user picks, made after asking when it is missing; empty when the user cancels.
std::string ChosenFolder(const OpenedInstaller& installer, setup::UserDialog& dialog) {
    const setup::FolderQuestion question{installer.Value("Title"), ShownText(installer.Value("Text5")), "extract"};
    const setup::FolderCheck check = [](const std::string& text) { return setup::InstallFolderProblem(text); };
    std::string folder = installer.Value("ExtractionFolder");
    while (dialog.AskFolder(question, folder, check)) {
        if (const std::string problem = check(folder); !problem.empty()) {
            dialog.Tell(folder + ": " + problem, true);
            continue;
        }
        const std::string target = platform::WithoutTrailingSeparator(setup::ExpandHome(folder));
        std::error_code error;
        if (fs::is_directory(target, error)) return target;
        std::string create = installer.Value("Text10");
        ReplaceAll(create, "%d", target);
        if (!create.empty() && !dialog.Confirm(ShownText(create))) continue;
        if (fs::create_directories(target, error) || fs::is_directory(target, error)) return target;
        dialog.Tell("The folder " + target + " could not be made.", true);
    }
    return {};
}

int RunOpenedInstaller(OpenedInstaller& installer, setup::UserDialog& dialog) {
    if (!dialog.Confirm(ShownText(installer.Value("Text3")))) return kCancelled;
    // A folder of the user's choosing, else (also when none is named) a private one.
    if (const std::string folder = installer.Value("ExtractionFolder"); !folder.empty() && folder != kPrivateFolder) {
        // Pictures of the package land on the same pictures of another case in the user's folder,
        // as on the Windows side, instead of showing twice.
        const std::string chosen = ChosenFolder(installer, dialog);
        return chosen.empty() ? kCancelled : ExtractAndRun(installer, chosen, dialog, {platform::ZipLanding::NameInFolder, {}, {}});
    }
    const PrivateFolder folder;
    if (folder.Path().empty()) {
        dialog.Tell("No private folder can be made under " + CacheFolder() + ".", true);
        return kNotExtracted;
    }
    return ExtractAndRun(installer, folder.Path(), dialog);
}

}  // namespace

std::string CacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache == '/') return cache;
    return (fs::path(HomeFolder()) / ".cache").string();
}

int RunInstaller(const std::string& installerPath, setup::UserDialog& dialog) {
    std::string error;
    std::string archive = installerPath;
    std::optional<PrivateFolder> joinFolder;
    // The first disk of a set: the whole installer is joined from the disks first.
    if (platform::ReadVolumeTrailer(installerPath)) {
        joinFolder.emplace();
        archive = joinFolder->Path() + "/installer";
        switch (joinFolder->Path().empty() ? JoinOutcome::Failed : JoinVolumes(installerPath, archive, dialog, error)) {
            case JoinOutcome::Joined: break;
            case JoinOutcome::Cancelled: return kCancelled;
            case JoinOutcome::Damaged: dialog.Tell(kDamagedText + error, true); return kDamaged;
            case JoinOutcome::Failed:
                dialog.Tell("The disks could not be joined under " + CacheFolder() + ": " + error, true);
                return kNotExtracted;
        }
    }
    std::optional<OpenedInstaller> installer = ReadInstaller(archive, error);
    if (!installer) {
        dialog.Tell(kDamagedText + error, true);
        return kDamaged;
    }
    return RunOpenedInstaller(*installer, dialog);
}

}  // namespace sfx
