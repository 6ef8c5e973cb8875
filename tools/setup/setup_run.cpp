#include "tools/setup/setup_run.h"

#include "platform/files/file_names.h"
#include "platform/files/folder_listing.h"
#include "platform/files/profile_file.h"
#include "platform/files/registry_store.h"
#include "platform/files/whole_file.h"
#include "platform/files/windows_folder.h"
#include "platform/files/zip_archive.h"
#include "platform/runtime/number_text.h"
#include "saverlib/records_state.h"
#include "tools/setup/desktop_entry.h"
#include "tools/setup/engine_check.h"
#include "tools/setup/install_names.h"
#include "tools/setup/install_record.h"
#include "tools/setup/menu_folders.h"
#include "tools/setup/package_wallpaper.h"
#include "tools/setup/placed_files.h"
#include "tools/setup/setup_list.h"
#include "wizard/core/project_record_file.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>

namespace setup {

namespace {

namespace fs = std::filesystem;

constexpr const char* kScreenSaverValue = "SCRNSAVE.EXE";
constexpr const char* kSettingsFile = "GLOWMAR.INI";
constexpr const char* kSettingsSection = "GLOWMAR";
constexpr const char* kProjectRecordFile = "glowmar.lir";

// One file the installation puts in place, and where its bytes come from.
struct PlannedFile {
    enum class Source { Package, Cabinet, Text };
    std::string target;
    Source source = Source::Package;
    std::string sourcePath;  // the package file, or the cabinet holding the entry
    std::string entryName;
    std::string text;
};

struct Targets {
    std::string windows;
    std::string app;
    std::string Resolve(const MacroPath& path) const {
        const std::string& folder = path.folder == TargetFolder::Windows ? windows : app;
        return path.name.empty() ? folder : folder + "/" + path.name;
    }
};

// The package's cabinets in name order, each opened once.
class Cabinets {
public:
    explicit Cabinets(const std::string& packageFolder) {
        std::vector<std::string> names = platform::ListNormalFiles(packageFolder).value_or(std::vector<std::string>{});
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            if (!lower.ends_with(".cab")) continue;
            std::string error;
            const std::string path = packageFolder + "/" + name;
            std::optional<platform::ZipReader> reader = platform::ZipReader::Open(path, error);
            if (reader && (error = reader->Problem()).empty())
                readers_.emplace_back(path, std::make_unique<platform::ZipReader>(std::move(*reader)));
            else
                faults_.push_back(name + ": " + error);
        }
    }

    // The cabinet holding a regular file of that name, or nothing.
    std::pair<std::string, platform::ZipReader*> Holding(const std::string& entry) const {
        for (const auto& [path, reader] : readers_) {
            const platform::ZipEntry* found = reader->Find(entry);
            if (found && found->kind == platform::ZipEntry::Kind::File) return {path, reader.get()};
        }
        return {{}, nullptr};
    }

    const std::vector<std::string>& Faults() const { return faults_; }

private:
    std::vector<std::pair<std::string, std::unique_ptr<platform::ZipReader>>> readers_;
    std::vector<std::string> faults_;
};

// The desktop entries, the directory entry and the merged menu of the program group.
void PlanMenu(const SetupList& list, const Targets& targets, std::vector<PlannedFile>& plan) {
    if (list.groupName.empty() || list.items.empty()) return;
    const MenuFolders folders = UserMenuFolders();
    const std::string id = MenuId(list.groupName);
    const std::string icon = list.menuIcon ? targets.Resolve(*list.menuIcon) : std::string();
    std::vector<std::string> entryFiles;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const GroupItem& item = list.items[i];
        const std::string file = id + "-" + std::to_string(i + 1) + ".desktop";
        PlannedFile entry{folders.applications + "/" + file, PlannedFile::Source::Text, {}, {}, {}};
        if (!item.address.empty()) {
            entry.text = LinkEntry(item.title, item.address, icon);
        } else {
            std::vector<std::string> argv{targets.Resolve(*item.program)};
            argv.insert(argv.end(), item.arguments.begin(), item.arguments.end());
            entry.text = ApplicationEntry(item.title, argv, item.startIn ? targets.Resolve(*item.startIn) : std::string(), icon);
        }
        plan.push_back(std::move(entry));
        entryFiles.push_back(file);
    }
    plan.push_back({folders.directories + "/" + id + ".directory", PlannedFile::Source::Text, {}, {},
                    DirectoryEntry(list.groupName, icon)});
    plan.push_back({folders.mergedMenus + "/" + id + ".menu", PlannedFile::Source::Text, {}, {},
                    MergedMenu(id, id + ".directory", entryFiles)});
}

// The listed files with their sources; what cannot be found goes into missing.
std::vector<PlannedFile> PlanFiles(const SetupList& list, const Targets& targets, const std::string& packageFolder,
                                   const Cabinets& cabinets, std::vector<std::string>& missing) {
    std::vector<PlannedFile> plan;
    for (const ListedFile& file : list.files) {
        PlannedFile planned;
        planned.target = targets.Resolve({file.folder, file.name});
        const bool twice = std::any_of(plan.begin(), plan.end(), [&](const PlannedFile& p) { return p.target == planned.target; });
        if (twice) continue;  // a sound used by two pictures is listed twice
        if (file.inCabinet) {
            const auto [cabinet, reader] = cabinets.Holding(file.name);
            if (!reader) {
                missing.push_back(file.name + " (in no cabinet of the package)");
                continue;
            }
            planned.source = PlannedFile::Source::Cabinet;
            planned.sourcePath = cabinet;
            planned.entryName = file.name;
        } else {
            // The wizard copies pictures under lower-case names, while the list keeps their own.
            planned.sourcePath = platform::ResolveFileName(packageFolder + "/" + file.name);
            std::error_code error;
            if (!fs::is_regular_file(planned.sourcePath, error)) {
                missing.push_back(file.name);
                continue;
            }
        }
        plan.push_back(std::move(planned));
    }
    return plan;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Whose the file at a target is: ours (from an earlier setup of the same saver), another saver's,
// or nobody's we know of.
struct Ownership {
    bool ours = false;
    std::string owner;  // another saver's name
};

class Installation {
public:
    Installation(std::string saver, const std::optional<InstallRecord>& previous, Targets targets)
        : saver_(std::move(saver)), previous_(previous), others_(OtherInstallRecords(saver_)), targets_(std::move(targets)) {
        record_ = previous ? *previous : InstallRecord{};
        record_.saver = saver_;
        record_.windowsFolder = targets_.windows;
        record_.appFolder = targets_.app;
    }

    Ownership OwnerOf(const std::string& path) const {
        if (previous_ && previous_->Find(path)) return {true, {}};
        for (const InstallRecord& other : others_)
            if (other.Find(path)) return {false, other.saver};
        return {};
    }

    // The files already there that are not ours, each with what it is.
    std::vector<std::string> Conflicts(const std::vector<PlannedFile>& plan) const {
        std::vector<std::string> conflicts;
        for (const PlannedFile& file : plan) {
            if (!Exists(file.target)) continue;
            const Ownership owner = OwnerOf(file.target);
            if (owner.ours) continue;
            conflicts.push_back(file.target + (owner.owner.empty() ? " (not installed by this setup)"
                                                                   : " (belongs to the installed saver " + owner.owner + ")"));
        }
        return conflicts;
    }

    // Puts every planned file in place; false, with the reason, on the first failure. The list
    // is written in either case, so that the uninstaller finds what did arrive.
    bool Place(const std::vector<PlannedFile>& plan, std::string& error) {
        const bool placed = PlaceAll(plan, error);
        if (!Save()) {
            error = "cannot write the install list " + InstallRecordPath(saver_);
            return false;
        }
        return placed;
    }

    // A file the installation changed or made outside the plan, listed so it is removed too.
    void Made(const std::string& path) {
        if (!record_.Find(path)) record_.files.push_back({path, {}, {}});
    }

    InstallRecord& Record() { return record_; }
    bool Save() { return WriteInstallRecord(InstallRecordPath(saver_), record_); }

private:
    bool PlaceAll(const std::vector<PlannedFile>& plan, std::string& error) {
        PlacedFiles placer(record_.folders);
        for (const PlannedFile& file : plan) {
            std::string staged;
            if (!placer.Stage(file.target, error, staged)) return false;
            bool ok = true;
            switch (file.source) {
                case PlannedFile::Source::Package: ok = CopyFileInto(file.sourcePath, staged, error); break;
                case PlannedFile::Source::Text: ok = platform::ReplaceFileAtomically(staged, file.text, 0644); break;
                case PlannedFile::Source::Cabinet: ok = ExtractEntry(file, staged, error); break;
            }
            if (!ok) {
                if (error.empty()) error = "cannot write " + file.target;
                return false;
            }
            if (!PutInPlace(file.target, staged, error)) return false;
        }
        return true;
    }

    bool CopyFileInto(const std::string& source, const std::string& staged, std::string& error) {
        std::error_code failure;
        fs::copy_file(source, staged, fs::copy_options::overwrite_existing, failure);
        if (!failure) fs::permissions(staged, fs::status(source).permissions() & fs::perms(0755), failure);
        if (failure) error = "cannot copy " + source + ": " + failure.message();
        return !failure;
    }

    bool ExtractEntry(const PlannedFile& file, const std::string& staged, std::string& error) {
        std::optional<platform::ZipReader> reader = platform::ZipReader::Open(file.sourcePath, error);
        const std::string folder = fs::path(staged).parent_path().string();
        // The saver's programs come in cabinets too and must run, as those copied from the package.
        platform::ZipExtraction programs;
        programs.keepRunBits = true;
        if (!reader || !reader->ExtractTo(folder, {file.entryName}, error, programs)) {
            error = file.entryName + " cannot be taken out of " + file.sourcePath + ": " + error;
            return false;
        }
        std::error_code failure;
        fs::rename(folder + "/" + file.entryName, staged, failure);
        return !failure;
    }

    // Keeps a file that is not ours as a backup, then moves the new one over its place.
    bool PutInPlace(const std::string& target, const std::string& staged, std::string& error) {
        InstalledFile entry{target, {}, {}};
        if (const InstalledFile* earlier = record_.Find(target)) entry = *earlier;
        const Ownership owner = OwnerOf(target);
        if (Exists(target) && !owner.ours) {
            entry.backup = NextBackupPath(target);
            if (!MoveFile(target, entry.backup)) {
                error = "cannot keep a backup of " + target;
                return false;
            }
            entry.previousOwner = owner.owner;
            if (!owner.owner.empty()) GiveUp(owner.owner, target);
        }
        std::error_code failure;
        fs::rename(staged, target, failure);
        if (failure) {
            error = "cannot install " + target + ": " + failure.message();
            return false;
        }
        if (InstalledFile* listed = FindListed(target)) *listed = entry;
        else record_.files.push_back(entry);
        return true;
    }

    InstalledFile* FindListed(const std::string& path) {
        const auto found = std::find_if(record_.files.begin(), record_.files.end(), [&](const InstalledFile& f) { return f.path == path; });
        return found == record_.files.end() ? nullptr : &*found;
    }

    std::string NextBackupPath(const std::string& target) {
        std::error_code ignored;
        fs::create_directories(BackupFolder(saver_), ignored);
        for (int n = 1;; ++n) {
            const std::string path = BackupFolder(saver_) + "/" + std::to_string(n) + "-" + fs::path(target).filename().string();
            if (!Exists(path)) return path;
        }
    }

    // The other saver no longer owns the file; its uninstaller must leave it alone.
    void GiveUp(const std::string& owner, const std::string& path) {
        const std::string listPath = InstallRecordPath(owner);
        std::optional<InstallRecord> other = ReadInstallRecord(listPath);
        if (!other) return;
        std::erase_if(other->files, [&](const InstalledFile& f) { return f.path == path; });
        WriteInstallRecord(listPath, *other);
        for (InstallRecord& cached : others_)
            if (cached.saver == owner) cached = *other;
    }

    std::string saver_;
    std::optional<InstallRecord> previous_;
    std::vector<InstallRecord> others_;
    Targets targets_;
    InstallRecord record_;
};

bool SilentInstallation(const std::string& packageFolder) {
    const std::string file = platform::ResolveFileName(packageFolder + "/" + kSettingsFile);
    return platform::TextToInteger(platform::ReadProfileString(kSettingsSection, "SilentInstallation", 81, file)) == 1;
}

std::string LibraryTable(const SetupList& list, const Cabinets& cabinets) {
    if (!list.engineLibraries.starts_with('@')) return {};
    const auto [path, reader] = cabinets.Holding(list.engineLibraries.substr(1));
    std::string error;
    return reader ? reader->ReadEntry(list.engineLibraries.substr(1), error).value_or("") : std::string();
}

// The installed settings show the pictures from where they went, the desktop runs this saver and
// shows the wallpaper its maker chose; note says what became of that wallpaper when it was not shown.
bool SetUpEngine(const SetupList& list, const Targets& targets, Installation& installation, std::string& error,
                 std::string& note) {
    const std::string settings = platform::ResolveFileName(targets.windows + "/" + kSettingsFile);
    const bool existed = Exists(settings);
    if (!platform::WriteProfileString(kSettingsSection, "ImgDir", targets.app + "/", settings)) {
        error = "cannot write ImgDir into " + settings;
        return false;
    }
    if (!existed) installation.Made(settings);
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    const std::string engine = targets.Resolve(*list.engine);
    InstallRecord& record = installation.Record();
    if (key && record.screenSaver.empty()) record.previousScreenSaver = key->QueryText(kScreenSaverValue).value_or("");
    if (!key || !key->SetText(kScreenSaverValue, engine)) {
        error = "cannot record the screen saver in " + platform::RegistryStorePath();
        return false;
    }
    record.screenSaver = engine;
    note = InstallChosenWallpaper(settings, targets.app, record);
    if (installation.Save()) return true;
    error = "cannot write the install list";
    return false;
}

}  // namespace

int RunSetup(const std::string& packageFolder, UserDialog& dialog, UserDialog& silentDialog) {
    const std::optional<SetupList> list = ReadSetupList(platform::ResolveFileName(packageFolder + "/setup.lst"));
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

    saver::ProjectRecord project;
    wizard::LoadProjectRecord(project, platform::ResolveFileName(packageFolder + "/" + kProjectRecordFile));
    std::string folder = project.InstallDir.empty() ? DefaultInstallFolder(saver) : project.InstallDir;
    const FolderCheck check = [](const std::string& text) { return InstallFolderProblem(text); };
    if (!silent && !dialog.ChooseFolder(saver, folder, check)) {
        talk.Tell("Setup was cancelled; nothing was installed.", true);
        return kStopped;
    }
    if (const std::string problem = check(folder); !problem.empty()) {
        talk.Tell("Setup cannot install into " + folder + ": " + problem + ".", true);
        return kStopped;
    }
    const Targets targets{platform::WindowsFolderPath(), platform::WithoutTrailingSeparator(ExpandHome(folder))};

    const Cabinets cabinets(packageFolder);
    std::vector<std::string> missing = cabinets.Faults();
    std::vector<PlannedFile> plan = PlanFiles(*list, targets, packageFolder, cabinets, missing);
    if (!missing.empty()) {
        talk.Tell("Setup cannot install " + saver + ": these files of the package are missing or damaged:" + IndentedLines(missing), true);
        return kStopped;
    }
    PlanMenu(*list, targets, plan);

    Installation installation(list->appToUninstall, ReadInstallRecord(InstallRecordPath(list->appToUninstall)), targets);
    if (const std::vector<std::string> conflicts = installation.Conflicts(plan); !conflicts.empty()) {
        if (silent) {
            talk.Tell("Setup stopped: a silent installation never replaces files of another saver, and these are there:" +
                          IndentedLines(conflicts) + "\nNothing was installed.",
                      true);
            return kStopped;
        }
        if (!dialog.Confirm("These files are already there:" + IndentedLines(conflicts) +
                            "\nReplace them? The present files are kept as backups, and removing " + saver +
                            " puts them back.")) {
            talk.Tell("Setup was cancelled; nothing was installed.", true);
            return kStopped;
        }
    }

    std::string error, wallpaperNote;
    if (!installation.Place(plan, error) || !SetUpEngine(*list, targets, installation, error, wallpaperNote)) {
        talk.Tell("Setup could not finish installing " + saver + ": " + error +
                      "\nWhat was installed so far is removed by its uninstaller.",
                  true);
        return kStopped;
    }
    for (const std::string& skipped : list->skippedItems) talk.Tell("Menu item left out: " + skipped, false);
    if (!wallpaperNote.empty()) talk.Tell(wallpaperNote, false);

    const std::string engine = targets.Resolve(*list->engine);
    const std::string report = EngineCheckReport(engine, CheckEngineStarts(engine), ParseLibraryPackages(LibraryTable(*list, cabinets)));
    if (!report.empty()) {
        talk.Tell(report, true);
        return kIncomplete;
    }
    talk.Tell(saver + " has been installed into " + targets.app + ".", false);
    return kDone;
}

}  // namespace setup
