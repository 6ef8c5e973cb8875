/*
 * Runs one installation from start to end: reads setup.lst and the package's silent setting,
 * chooses the target folders, and plans every file from the listed cabinets, the menu and the
 * screen-saver host, and only then takes the setup lock. Under the lock it recovers unfinished
 * runs, asks about files in the way, opens a run journal, places the files and records the engine;
 * a failure there undoes the journal's steps. The lock is released after the last write, and the
 * engine check, host start and final message follow it.
 */
#include "tools/setup/setup_run.h"

#include "platform/files/file_names.h"
#include "platform/files/profile_file.h"
#include "platform/files/registry_store.h"
#include "platform/files/windows_folder.h"
#include "platform/runtime/number_text.h"
#include "saverlib/records_state.h"
#include "tools/setup/display_properties_items.h"
#include "tools/setup/engine_check.h"
#include "tools/setup/idle_host_setup.h"
#include "tools/setup/install_names.h"
#include "tools/setup/install_plan.h"
#include "tools/setup/installation.h"
#include "tools/setup/package_wallpaper.h"
#include "tools/setup/placed_files.h"
#include "tools/setup/run_recovery.h"
#include "tools/setup/setup_list.h"
#include "tools/setup/setup_lock.h"
#include "tools/setup/wayland_note.h"
#include "wizard/core/project_record_file.h"

#include <algorithm>
#include <filesystem>

namespace setup {

namespace {

constexpr const char* kProjectRecordFile = "glowmar.lir";

// Only a SilentInstallation value in the package's settings file that reads as the integer 1 makes
// the run silent.
bool SilentInstallation(const std::string& packageFolder) {
    const std::string file = platform::ResolveFileName(packageFolder + "/" + kSettingsFile);
    return platform::TextToInteger(platform::ReadProfileString(kSettingsSection, "SilentInstallation", 81, file)) == 1;
}

std::string LibraryTable(const SetupList& list, const Cabinets& cabinets) {
    // Only an "@name" value names a cabinet entry: "@libs.txt" reads entry libs.txt from whichever
    // listed cabinet holds it, while any other value, a missing entry or a failed read gives an
    // empty table.
    if (!list.engineLibraries.starts_with('@')) return {};
    const auto [path, reader] = cabinets.Holding(list.engineLibraries.substr(1));
    std::string error;
    return reader ? reader->ReadEntry(list.engineLibraries.substr(1), error).value_or("") : std::string();
}

// The installed settings show the pictures from where they went, the desktop runs this saver and
// shows the wallpaper its maker chose; note says what became of that wallpaper when it was not shown.
bool SetUpEngine(const SetupList& list, const Targets& targets, Installation& installation, RunJournal& journal,
                 std::string& error, std::string& note) {
    const std::string settings = platform::ResolveFileName(targets.windows + "/" + kSettingsFile);
    // The trailing slash is part of the value: an app folder /opt/savers/X is written as
    // /opt/savers/X/.
    if (!platform::WriteProfileString(kSettingsSection, "ImgDir", targets.app + "/", settings)) {
        error = "cannot write ImgDir into " + settings;
        return false;
    }
    installation.Made(settings);
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    const std::string engine = targets.Resolve(*list.engine);
    InstallRecord& record = installation.Record();
    const std::string present = key ? key->QueryText(kScreenSaverValue).value_or("") : std::string();
    // The desktop's earlier screen saver is kept only while this record names none, so a record
    // that already has one keeps the value it found first.
    if (key && record.screenSaver.empty()) record.previousScreenSaver = present;
    // The journal notes the change, with the value it replaces, before the registry is written, so
    // the step is on record before it happens; without the desktop key nothing is noted and the
    // run fails.
    if (!key || !journal.Note({JournalStep::Kind::ScreenSaver, engine, present, {}, {}, {}}) || !key->SetText(kScreenSaverValue, engine)) {
        error = "cannot record the screen saver in " + platform::RegistryStorePath();
        return false;
    }
    record.screenSaver = engine;
    // The wallpaper comes after the screen saver is recorded, and its note is handed back for the
    // final messages rather than failing the run.
    note = InstallChosenWallpaper(settings, targets.app, record, journal);
    // Commit writes the install list; if it fails, the whole run fails, and RunSetup then undoes
    // what was placed.
    if (installation.Commit(journal)) return true;
    error = "cannot write the install list " + InstallRecordPath(record.saver);
    return false;
}

// The uninstaller first, so that whatever stops the setup later, the receiver has it.
void UninstallerFirst(std::vector<PlannedFile>& plan, const Targets& targets) {
    const std::string uninstaller = targets.windows + "/" + kUninstallerName;
    // stable_partition moves the uninstaller's entry to the front and keeps every other entry in
    // its planned order.
    std::stable_partition(plan.begin(), plan.end(), [&](const PlannedFile& file) { return file.target == uninstaller; });
}

// The folder the saver goes to: the package's own or the default, as the user changes it.
// Nothing when the user cancels or the folder cannot take it, which is said.
std::optional<Targets> ChooseTargets(const std::string& packageFolder, const std::string& saver, bool silent, UserDialog& dialog,
                                     UserDialog& talk) {
    saver::ProjectRecord project;
    wizard::LoadProjectRecord(project, platform::ResolveFileName(packageFolder + "/" + kProjectRecordFile));
    // The folder offered is the project record's InstallDir, or the default for this saver when
    // that is empty.
    std::string folder = project.InstallDir.empty() ? DefaultInstallFolder(saver) : project.InstallDir;
    const FolderCheck check = [](const std::string& text) { return InstallFolderProblem(text); };
    if (!silent && !dialog.ChooseFolder(saver, folder, check)) {
        talk.Tell("Setup was cancelled; nothing was installed.", true);
        return std::nullopt;
    }
    // The check runs again even after the dialog, since a silent run never showed the folder to
    // anyone.
    if (const std::string problem = check(folder); !problem.empty()) {
        talk.Tell("Setup cannot install into " + folder + ": " + problem + ".", true);
        return std::nullopt;
    }
    Targets targets{platform::WindowsFolderPath(), platform::WithoutTrailingSeparator(ExpandHome(folder))};
    // The second check runs only when the first found nothing, and it writes into the same string,
    // so the first problem found is the one told.
    if (std::string problem = InstallPlaceProblem(targets.app, targets.windows); !problem.empty() ||
        !(problem = OthersMayWriteProblem(targets.app)).empty()) {
        talk.Tell("Setup cannot install into " + folder + ": " + problem + ".", true);
        return std::nullopt;
    }
    return targets;
}

// Files of another saver in the way are replaced only when the user says so, never silently.
bool ConflictsAccepted(const std::vector<std::string>& conflicts, const std::string& saver, bool silent, UserDialog& dialog,
                       UserDialog& talk) {
    if (conflicts.empty()) return true;
    // A silent run cannot ask, so any conflict stops it.
    if (silent) {
        talk.Tell("Setup stopped: a silent installation never replaces files of another saver, and these are there:" +
                      IndentedLines(conflicts) + "\nNothing was installed.",
                  true);
        return false;
    }
    if (!dialog.Confirm("These files are already there:" + IndentedLines(conflicts) +
                        "\nReplace them? The present files are kept as backups, and removing " + saver + " puts them back.")) {
        talk.Tell("Setup was cancelled; nothing was installed.", true);
        return false;
    }
    return true;
}

// The last word of a finished installation: what keeps the saver from working, or that it is there.
int SayHowItEnded(const SetupList& list, const Cabinets& cabinets, const Targets& targets, const std::optional<std::string>& waylandNote,
                  bool startsByItself, UserDialog& talk) {
    const std::string engine = targets.Resolve(*list.engine);
    // The engine is tried where it was installed, and its library list comes from the cabinet
    // entry that setup.lst names.
    const std::string report = EngineCheckReport(engine, CheckEngineStarts(engine), ParseLibraryPackages(LibraryTable(list, cabinets)));
    // Only the first of three problems is told, in this order: the engine check, the Wayland note,
    // then a saver that does not start by itself; each ends with kIncomplete.
    if (!report.empty()) {
        talk.Tell(report, true);
        return kIncomplete;
    }
    if (waylandNote) {
        talk.Tell(*waylandNote, true);
        return kIncomplete;
    }
    if (!startsByItself) {
        talk.Tell(list.title + " has been installed into " + targets.app + ", but it does not start by itself when the desktop is idle.", true);
        return kIncomplete;
    }
    talk.Tell(list.title + " has been installed into " + targets.app + ".", false);
    return kDone;
}

}  // namespace

int RunSetup(const std::string& packageFolder, UserDialog& dialog, UserDialog& silentDialog) {
    const std::optional<SetupList> list = ReadSetupList(platform::ResolveFileName(packageFolder + "/setup.lst"));
    // Without a setup.lst the silent setting has not been read yet, so silentDialog says it.
    if (!list) {
        silentDialog.Tell("Setup cannot start: there is no setup.lst in " + packageFolder + ".", true);
        return kStopped;
    }
    const bool silent = SilentInstallation(packageFolder);
    UserDialog& talk = silent ? silentDialog : dialog;
    if (!list->faults.empty()) {
        talk.Tell("Setup cannot install " + list->title + ": its setup.lst is damaged:" + IndentedLines(list->faults), true);
        return kStopped;
    }
    const std::string& saver = list->title;

    const std::optional<Targets> chosen = ChooseTargets(packageFolder, saver, silent, dialog, talk);
    if (!chosen) return kStopped;
    const Targets& targets = *chosen;

    const Cabinets cabinets(packageFolder, list->cabinets);
    // Cabinet faults start the missing list and PlanFiles adds to it, so both kinds are told
    // together.
    std::vector<std::string> missing = cabinets.Faults();
    std::vector<PlannedFile> plan = PlanFiles(*list, targets, packageFolder, cabinets, missing);
    if (!missing.empty()) {
        talk.Tell("Setup cannot install " + saver + ": these files of the package are missing or damaged:" + IndentedLines(missing), true);
        return kStopped;
    }
    PlanMenu(WithDisplayPropertiesItems(*list), targets, plan);
    // A Wayland desktop lets no other program start a screen saver: no host goes there.
    const std::optional<std::string> waylandNote = WaylandSaverNote(saver, targets.app);
    // PlanIdleHost runs only when there is no Wayland note, because && short-circuits; it returns
    // false when the listed cabinets hold no host.
    const bool hostPlanned = !waylandNote && PlanIdleHost(cabinets, plan);
    // The uninstaller is moved first after the menu and host have been added, so it leads the
    // whole plan.
    UninstallerFirst(plan, targets);

    // Planning writes nothing, so the lock is taken only now; it is held through recovery, the
    // conflict question and every write.
    std::optional<SetupLock> lock = SetupLock::Take();
    if (!lock) {
        talk.Tell(AnotherSetupRuns(), true);
        return kStopped;
    }
    // Unfinished runs are recovered before conflicts are worked out, so the conflicts are judged
    // against what recovery left.
    RecoverUnfinishedRuns(talk);
    RemoveDeadStaging(PlannedFolders(plan));
    Installation installation(list->appToUninstall, targets);
    if (!ConflictsAccepted(installation.Conflicts(plan), saver, silent, dialog, talk)) return kStopped;

    std::string error, wallpaperNote;
    std::optional<RunJournal> journal = RunJournal::Begin(list->appToUninstall, targets.app, RunJournal::Run::Setup, error);
    if (!journal) {
        talk.Tell("Setup cannot install " + saver + ": " + error + ".\nNothing was installed.", true);
        return kStopped;
    }
    // If either step fails, UndoSetup runs on the journal's steps; whatever it could not undo is
    // listed for the user.
    if (!installation.Place(plan, *journal, error) || !SetUpEngine(*list, targets, installation, *journal, error, wallpaperNote)) {
        const std::vector<std::string> left = UndoSetup({list->appToUninstall, targets.app, RunJournal::Run::Setup, journal->Steps()});
        talk.Tell("Setup could not finish installing " + saver + ": " + error +
                      (left.empty() ? "\nNothing was installed." : "\nWhat it had done was undone, but:" + IndentedLines(left)),
                  true);
        return kStopped;
    }
    journal->Close();
    lock.reset();  // the last write is done; the engine's trial run needs no lock
    for (const std::string& skipped : list->skippedItems) talk.Tell("Menu item left out: " + skipped, false);
    if (!wallpaperNote.empty()) talk.Tell(wallpaperNote, false);
    // Under Wayland startsByItself is true and StartIdleHost is not called, so SayHowItEnded tells
    // the Wayland note rather than the idle one.
    const bool startsByItself = waylandNote || StartIdleHost(hostPlanned, saver, talk);
    return SayHowItEnded(*list, cabinets, targets, waylandNote, startsByItself, talk);
}

}  // namespace setup
