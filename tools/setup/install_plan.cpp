/*
 * Builds the list of files an installation places and records where each file's bytes come from.
 * Cabinets opens the named archives once, and PlanFiles looks up each listed file in them or in
 * the package folder. PlanMenu adds the menu and desktop entries as text. PlannedContent works out
 * what a planned file will hold, and PlannedFolders names the folders the files go into. Holding
 * returns a pointer owned by Cabinets, so it is valid only while that Cabinets object lives.
 */
#include "tools/setup/install_plan.h"

#include "platform/files/file_names.h"
#include "tools/setup/desktop_entry.h"
#include "tools/setup/menu_folders.h"

#include <algorithm>
#include <filesystem>

namespace setup {

namespace fs = std::filesystem;

std::string Targets::Resolve(const MacroPath& path) const {
    // An empty name stands for the folder itself.
    const std::string& folder = path.folder == TargetFolder::Windows ? windows : app;
    return path.name.empty() ? folder : folder + "/" + path.name;
}

Cabinets::Cabinets(const std::string& packageFolder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        std::string error;
        const std::string path = platform::ResolveFileName(packageFolder + "/" + name);
        std::optional<platform::ZipReader> reader = platform::ZipReader::Open(path, error);
        // A cabinet is kept only when it opens and reports no problem; otherwise its name and
        // error go to Faults() and it is never searched.
        if (reader && (error = reader->Problem()).empty())
            readers_.emplace_back(path, std::make_unique<platform::ZipReader>(std::move(*reader)));
        else
            faults_.push_back(name + ": " + error);
    }
}

std::pair<std::string, platform::ZipReader*> Cabinets::Holding(const std::string& entry) const {
    for (const auto& [path, reader] : readers_) {
        const platform::ZipEntry* found = reader->Find(entry);
        // The first cabinet in list order with a regular-file entry of that name wins; folder
        // entries do not count.
        if (found && found->kind == platform::ZipEntry::Kind::File) return {path, reader.get()};
    }
    return {{}, nullptr};
}

std::vector<PlannedFile> PlanFiles(const SetupList& list, const Targets& targets, const std::string& packageFolder,
                                   const Cabinets& cabinets, std::vector<std::string>& missing) {
    std::vector<PlannedFile> plan;
    for (const ListedFile& file : list.files) {
        PlannedFile planned;
        planned.target = targets.Resolve({file.folder, file.name});
        // The first listing of a target wins, compared after resolving, so the same name in the
        // same folder is placed once.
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
            // is_regular_file follows links; a path that is missing or cannot be checked is
            // reported as missing and left out of the plan.
            if (!fs::is_regular_file(planned.sourcePath, error)) {
                missing.push_back(file.name);
                continue;
            }
        }
        plan.push_back(std::move(planned));
    }
    return plan;
}

std::optional<FileContent> PlannedContent(const PlannedFile& file, std::uint64_t sizeLimit) {
    switch (file.source) {
        // Package files are hashed from disk, where a link gives nothing.
        case PlannedFile::Source::Package: return RegularFileContent(file.sourcePath);
        case PlannedFile::Source::Text: return ContentOf(file.text);
        case PlannedFile::Source::Cabinet: {
            std::string error;
            // The cabinet is opened again on each call, and ReadEntry with sizeLimit gives nothing
            // for a larger entry.
            std::optional<platform::ZipReader> reader = platform::ZipReader::Open(file.sourcePath, error);
            const std::optional<std::string> bytes = reader ? reader->ReadEntry(file.entryName, error, sizeLimit) : std::nullopt;
            return bytes ? std::optional<FileContent>(ContentOf(*bytes)) : std::nullopt;
        }
    }
    return std::nullopt;
}

void PlanMenu(const SetupList& list, const Targets& targets, std::vector<PlannedFile>& plan) {
    // With no group name or no items, nothing is added to the menu.
    if (list.groupName.empty() || list.items.empty()) return;
    const MenuFolders folders = UserMenuFolders();
    const std::string id = MenuId(list.groupName);
    const std::string icon = list.menuIcon ? targets.Resolve(*list.menuIcon) : std::string();
    std::vector<std::string> entryFiles;
    std::string desktopIcon;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const GroupItem& item = list.items[i];
        // Entries are numbered from 1 in item order: group id "x" gives "x-1.desktop",
        // "x-2.desktop" and so on.
        const std::string file = id + "-" + std::to_string(i + 1) + ".desktop";
        PlannedFile entry{folders.applications + "/" + file, PlannedFile::Source::Text, {}, {}, {}};
        if (!item.address.empty()) {
            entry.text = LinkEntry(item.title, item.address, icon);
        } else {
            // An item without an address must have a program, since it is dereferenced here.
            std::vector<std::string> argv{targets.Resolve(*item.program)};
            argv.insert(argv.end(), item.arguments.begin(), item.arguments.end());
            entry.text = ApplicationEntry(item.title, argv, item.startIn ? targets.Resolve(*item.startIn) : std::string(), icon);
        }
        // When several items ask for the desktop, the last one's entry is used.
        if (item.onDesktop) desktopIcon = entry.text;
        plan.push_back(std::move(entry));
        entryFiles.push_back(file);
    }
    // The directory entry and the merged menu come after the item entries, and the menu names them
    // in item order.
    plan.push_back({folders.directories + "/" + id + ".directory", PlannedFile::Source::Text, {}, {},
                    DirectoryEntry(list.groupName, icon)});
    plan.push_back({folders.mergedMenus + "/" + id + ".menu", PlannedFile::Source::Text, {}, {},
                    MergedMenu(id, id + ".directory", entryFiles)});
    // File managers start a launcher on the desktop only when it may be run.
    if (!desktopIcon.empty())
        plan.push_back({DesktopFolder() + "/" + id + ".desktop", PlannedFile::Source::Text, {}, {}, desktopIcon, 0755});
}

std::vector<std::string> PlannedFolders(const std::vector<PlannedFile>& plan) {
    std::vector<std::string> folders;
    for (const PlannedFile& file : plan) {
        const std::string folder = fs::path(file.target).parent_path().string();
        // Each folder is listed once, in the order it is first met.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    return folders;
}

}  // namespace setup
