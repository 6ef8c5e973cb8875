#include "tools/sfx/installer_run.h"

#include "platform/files/file_names.h"
#include "platform/files/file_volumes.h"
#include "wizard/core/installer_volumes.h"
#include "platform/runtime/process.h"
#include "tools/setup/install_names.h"
#include "tools/sfx/images_only.h"
#include "tools/sfx/installer_read.h"
#include "tools/sfx/private_folders.h"
#include "tools/sfx/stop_signals.h"
#include "tools/sfx/volume_join.h"

#include <algorithm>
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

// The package's program, one of the files just extracted into folder; empty when it names none,
// nothing when it names another.
std::optional<std::string> PackageProgram(const OpenedInstaller& installer, const std::string& folder) {
    std::string program = installer.Value("ProgramToRun");
    if (program.empty()) return std::string();
    ReplaceAll(program, "%d", folder);
    const std::string name = fs::path(program).lexically_normal().lexically_relative(fs::path(folder).lexically_normal());
    const std::vector<std::string> files = installer.PackageFiles();
    if (std::find(files.begin(), files.end(), name) == files.end()) return std::nullopt;
    return folder + "/" + name;
}

// Runs the package's program from folder; 0 when the package names none.
int RunPackageProgram(const std::string& program, const std::string& folder, setup::UserDialog& dialog,
                      StopSignals& stop) {
    if (program.empty()) return 0;
    std::optional<platform::ChildProcess> child = platform::StartProcess({program}, folder);
    if (!child) {
        dialog.Tell("The setup could not be started.", true);
        return kNotExtracted;
    }
    stop.PassTo(child->Pid());
    if (stop.Received()) child->Terminate();
    const int status = child->Wait();
    stop.PassTo(0);
    return stop.Received() ? kCancelled : status;
}

int ExtractAndRun(OpenedInstaller& installer, const std::string& folder, setup::UserDialog& dialog,
                  const platform::ZipExtraction& how, StopSignals& stop) {
    const std::optional<std::string> program = PackageProgram(installer, folder);
    if (!program) {
        dialog.Tell(std::string(kDamagedText) + "it names no program of its own to run.", true);
        return kDamaged;
    }
    platform::ZipExtraction stoppable = how;
    stoppable.stopped = [&] { return stop.Received(); };
    std::string error;
    if (!installer.reader.ExtractTo(folder, installer.PackageFiles(), error, stoppable)) {
        if (stop.Received()) return kCancelled;
        dialog.Tell("The files could not be extracted: " + error, true);
        return kNotExtracted;
    }
    const int status = RunPackageProgram(*program, folder, dialog, stop);
    if (const std::string completion = installer.Value("Text11"); status == 0 && !completion.empty())
        dialog.Tell(ShownText(completion), false);
    return status;
}

// The folder the user picks, made (and made true) after asking when it is missing; empty when the
// user cancels.
std::string ChosenFolder(const OpenedInstaller& installer, setup::UserDialog& dialog, bool& made) {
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
        if ((made = fs::create_directories(target, error)) || fs::is_directory(target, error)) return target;
        dialog.Tell("The folder " + target + " could not be made.", true);
    }
    return {};
}

// introAnswered: the user already said to install.
int RunOpenedInstaller(OpenedInstaller& installer, setup::UserDialog& dialog, bool introAnswered, StopSignals& stop) {
    // A folder of the user's choosing, else (also when none is named) a private one.
    const std::string extractionFolder = installer.Value("ExtractionFolder");
    const bool usersFolder = !extractionFolder.empty() && extractionFolder != kPrivateFolder;
    if (const std::string problem = usersFolder ? ImagesOnlyProblem(installer) : std::string(); !problem.empty()) {
        dialog.Tell(kDamagedText + problem, true);
        return kDamaged;
    }
    if (!introAnswered && !dialog.Confirm(ShownText(installer.Value("Text3")))) return kCancelled;
    if (stop.Received()) return kCancelled;
    if (usersFolder) {
        // Pictures of the package land on the same pictures of another case in the user's folder,
        // as on the Windows side, instead of showing twice; the user says which of the user's
        // files with other content they replace.
        bool made = false;
        const std::string chosen = ChosenFolder(installer, dialog, made);
        if (chosen.empty()) return kCancelled;
        const int status = ExtractAndRun(installer, chosen, dialog,
                                         {platform::ZipLanding::NameInFolder, ReplaceQuestions(dialog, chosen), {}}, stop);
        if (status != 0 && made) ::rmdir(chosen.c_str());  // only while it is empty
        return status;
    }
    const PrivateFolder folder;
    if (folder.Path().empty()) {
        dialog.Tell("No private folder can be made under " + CacheFolder() + ".", true);
        return kNotExtracted;
    }
    // The package's programs must run from it; pictures of the user's folder get a new file's mode.
    platform::ZipExtraction programs;
    programs.keepRunBits = true;
    return ExtractAndRun(installer, folder.Path(), dialog, programs, stop);
}

}  // namespace

int RunInstaller(const std::string& installerPath, setup::UserDialog& dialog) {
    // Before any private folder is made, so that a stop signal always leaves time to remove it.
    StopSignals stop;
    RemoveLeftPrivateFolders();
    std::string error;
    std::string archive = installerPath;
    std::optional<PrivateFolder> joinFolder;
    std::optional<wizard::InstallerSettings> answered;  // the settings whose intro the user answered
    // The first disk of a set: after the user said to install, the whole installer is joined from
    // the disks.
    if (platform::ReadVolumeTrailer(wizard::kInstallerVolumeMagic, installerPath)) {
        if ((answered = ReadLeadingSettings(installerPath))) {
            const auto intro = answered->find("Text3");
            if (!dialog.Confirm(ShownText(intro == answered->end() ? std::string() : intro->second))) return kCancelled;
        }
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
    if (answered && *answered != installer->settings) {
        dialog.Tell(std::string(kDamagedText) + "its disks are not of one set.", true);
        return kDamaged;
    }
    if (stop.Received()) return kCancelled;
    return RunOpenedInstaller(*installer, dialog, answered.has_value(), stop);
}

}  // namespace sfx
