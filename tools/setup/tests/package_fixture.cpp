/*
 * Builds saver packages the way the wizard lays them out, and runs setup's programs in a
 * redirected home for the tests. MakePackage copies the built support files under their package
 * names, then writes the INI settings, the project record, three content files and the setup list
 * into one folder. InstallTarget points HOME at a temporary home and unsets the display and XDG
 * variables for as long as it lives, then puts them back. RunOnTerminal starts a child with
 * InstallTarget's environment laid over the test's own, writes the answers to its standard input,
 * and returns its output and errors as one text.
 */
#include "tools/setup/tests/package_fixture.h"

#include "platform/files/profile_file.h"
#include "platform/files/zip_archive.h"
#include "saverlib/records_state.h"
#include "wizard/core/project_record_file.h"
#include "wizard/core/setup_list.h"

#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace setuptest {

namespace {

namespace fs = std::filesystem;

// Saved, cleared and restored by InstallTarget. HOME is the only one given a new value.
const char* const kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"};

// overwrite_existing lets a later copy replace a file already in the package folder instead of
// failing.
void Copy(const std::string& from, const std::string& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// Throws, so a package that cannot be written ends MakePackage at once instead of yielding a
// partial folder.
void Write(const std::string& file, const std::string& section, const std::string& key, const std::string& value) {
    if (!platform::WriteProfileString(section, key, value, file)) throw std::runtime_error("cannot write " + file);
}

// The edits the wizard's build makes to the copied template.
void FillSetupList(const std::string& folder, const saver::ProjectRecord& project, bool webUpdate,
                   const std::vector<std::string>& added) {
    // number is filled in by WriteSetupList and passed by reference to each AddSetupListFile call
    // after it.
    std::int16_t number = 0;
    if (!wizard::WriteSetupList(folder + "/", project, webUpdate ? 1 : 0, number))
        throw std::runtime_error("cannot fill the setup list of " + folder);
    // Names are listed as given, duplicates included: MakePackage passes chime.wav twice.
    for (const std::string& file : added)
        if (!wizard::AddSetupListFile(folder + "/", file, number)) throw std::runtime_error("cannot list " + file);
}

}  // namespace

PackageOptions OtherSaver(const std::string& name, const std::string& installDir, int silent) {
    PackageOptions options;
    options.saverName = name;
    options.installDir = installDir;
    options.silent = silent;
    return options;
}

std::string SupportFile(const std::string& name) { return std::string(SETUP_SUPPORT_FOLDER) + "/" + name; }

// Values are saved before anything changes. A variable unset at this point has no entry in saved_,
// and the destructor unsets it again. The home folder exists before HOME points at it.
InstallTarget::InstallTarget() {
    for (const char* variable : kVariables)
        if (const char* value = std::getenv(variable)) saved_[variable] = value;
    fs::create_directories(Home());
    setenv("HOME", Home().c_str(), 1);
    for (const char* variable : kVariables)
        if (std::string(variable) != "HOME") unsetenv(variable);
}

InstallTarget::~InstallTarget() {
    for (const char* variable : kVariables) {
        const auto found = saved_.find(variable);
        if (found == saved_.end()) unsetenv(variable);
        else setenv(variable, found->second.c_str(), 1);
    }
}

// The empty values are inserted, not dropped. RunOnTerminal lays them over a copy of the system
// environment, so a child sees them empty instead of the test machine's values.
std::vector<std::string> InstallTarget::Environment() const {
    return {"HOME=" + Home(), "WINDIR=" + Windows(), "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_SESSION_TYPE="};
}

// Sorted, so two calls on the same files compare equal whatever order the directories list them
// in. A root that does not exist is skipped.
std::vector<std::string> InstallTarget::Tree() const {
    std::vector<std::string> paths;
    for (const std::string& root : {Home(), Windows()}) {
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string InstallTarget::MakePackage(const std::string& name, const PackageOptions& options) const {
    const std::string folder = temp_.File(name);
    fs::create_directories(folder);
    Copy(SupportFile("setxx.ex_"), folder + "/setup.exe");
    Copy(SupportFile("setxx1.ex_"), folder + "/bins42.exe");
    Copy(SupportFile("setxx.ls_"), folder + "/setup.lst");
    Copy(SupportFile("readxx.tx_"), folder + "/readme.txt");
    Copy(SupportFile("diskno.txt"), folder + "/disk1.dat");
    // Either cabinet is copied under the name glowmar3.cab.
    Copy(SupportFile(options.webUpdate ? "glowmar3.cab" : "blank.cab"), folder + "/glowmar3.cab");
    // An empty engine copies the built cabinet. Otherwise a zip with four entries is written, and
    // any failing step throws.
    if (options.engine.empty()) {
        Copy(SupportFile("glowmar1.cab"), folder + "/glowmar1.cab");
    } else {
        std::optional<platform::ZipWriter> cabinet = platform::ZipWriter::Create(folder + "/glowmar1.cab");
        if (!cabinet || !cabinet->AddFile("glowmar", options.engine) ||
            !cabinet->AddBytes("ssicon.xpm", "/* XPM */", 0644, 0) ||
            !cabinet->AddBytes("glowmar.lib", options.engineLibraries, 0644, 0) ||
            !cabinet->AddFile("idlehost", SETUP_IDLE_HOST) || !cabinet->Close())
            throw std::runtime_error("cannot make the engine's cabinet");
    }
    // Values are written with a leading blank, as in " 3".
    Write(folder + "/GLOWMAR.INI", "GLOWMAR", "SilentInstallation", " " + std::to_string(options.silent));
    Write(folder + "/GLOWMAR.INI", "GLOWMAR", "DelayOption", " 3");
    saver::ProjectRecord project;
    project.SaverName = options.saverName;
    project.InstallDir = options.installDir;
    project.StartMenuLink = static_cast<std::int16_t>(options.startMenuLink);
    project.DesktopLink = static_cast<std::int16_t>(options.desktopLink);
    project.WebSiteAddress = "https://example.org/savers?a=1&b=100%";
    project.WebSiteName = "Our Web Site";
    if (!wizard::SaveProjectRecord(project, folder + "/glowmar.lir")) throw std::runtime_error("cannot save the record");
    // Pictures arrive under lower-case names, while the list keeps their own.
    temp_.Write(name + "/sunset.jpg", "\xFF\xD8 sunset");
    temp_.Write(name + "/beach.gif", "GIF89a beach");
    temp_.Write(name + "/chime.wav", "RIFF chime");
    // The list names Sunset.JPG while the file in the folder is sunset.jpg.
    FillSetupList(folder, project, options.webUpdate, {"Sunset.JPG", "beach.gif", "chime.wav", "chime.wav"});
    return folder;
}

// bins42.exe runs from the Windows folder, where setup places it, with the saver name as its only
// argument.
platform::ProcessResult RunUninstaller(const InstallTarget& target, const std::string& saver, const char* answer) {
    return RunOnTerminal(target, {target.Windows() + "/bins42.exe", saver}, answer);
}

platform::ProcessResult RunOnTerminal(const InstallTarget& target, const std::vector<std::string>& command, const std::string& answer) {
    constexpr std::chrono::seconds kLimit(120);
    QProcess process;
    // The target's entries override the system environment, so the child keeps the test's other
    // variables, PATH among them.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const std::string& entry : target.Environment()) {
        // Each entry from Environment has an '='; the value after it may be empty.
        const std::size_t equals = entry.find('=');
        environment.insert(QString::fromStdString(entry.substr(0, equals)), QString::fromStdString(entry.substr(equals + 1)));
    }
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments;
    for (std::size_t i = 1; i < command.size(); ++i) arguments << QString::fromStdString(command[i]);
    process.start(QString::fromStdString(command.front()), arguments);
    platform::ProcessResult result;
    result.started = process.waitForStarted();
    // The answers are written and the channel closed even if the start failed.
    process.write(answer.data(), static_cast<qint64>(answer.size()));
    process.closeWriteChannel();
    process.waitForFinished(static_cast<int>(std::chrono::milliseconds(kLimit).count()));
    result.output = process.readAll().toStdString();
    // A child killed by a signal ends with CrashExit and gets -1, so a kill never reads as exit
    // code 0.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

}  // namespace setuptest
