/*
 * Writes the setup list in the build folder. WriteSetupList fills the setup and icon-group
 * entries, plus one section named after the saver copied from the template section's items.
 * SetupListFiles then adds the numbered file entries. Each writer edits one ProfileBatch, commits
 * it once, and shows a message when a write or the commit fails. SetupFileNumber carries the next
 * free file number from WriteSetupList to each Add, and changes only after a write held.
 */
#include "wizard/core/setup_list.h"

#include "platform/files/profile_batch.h"
#include "platform/files/profile_file.h"
#include "platform/forms/message_box.h"
#include "saverlib/web_address.h"
#include "wizard/core/name_checks.h"

#include <limits>

namespace wizard {

namespace {

constexpr const char* kTemplateSection = "samp2_ss";
constexpr const char* kWinPath = "$(WinPath)";
constexpr const char* kDownloadProgramEntry = "@vexorin.exe,$(WinPath),,,02/25/01 10:09:27 PM,180736,1.0.0.1";
constexpr int kWebSiteItem = 4;  // the program group's item that links to the web site

std::string ListOf(const std::string& folder) { return folder + kSetupListFile; }

// The site item links only to a web address; anything else leaves it empty.
std::string WebSiteAddressForSetup(const std::string& address) {
    return saver::IsWebAddress(address) ? address : std::string();
}

}  // namespace

void ReplaceFirst(std::string& text, std::string_view find, std::string_view replacement) {
    // An empty find would match at position 0 and insert the replacement at the front, so it is
    // skipped.
    if (find.empty()) return;
    const std::size_t pos = text.find(find);
    // Only the first occurrence is replaced; any later ones stay.
    if (pos != std::string::npos) text.replace(pos, find.size(), replacement);
}

std::string ReadSetupListValue(const std::string& folder, std::string_view section, std::string_view key) {
    // The value read has no length limit.
    return platform::ReadProfileString(section, key, std::numeric_limits<std::size_t>::max(), ListOf(folder));
}

bool WriteSetupList(const std::string& buildDir, const saver::ProjectRecord& project, std::int16_t intUpdateFlag,
                    std::int16_t& SetupFileNumber) {
    const std::string& name = project.SaverName;
    // Besides the IsValidSaverName check, a name with blanks at either end is refused. Nothing is
    // written then, and SetupFileNumber stays as it was.
    if (!IsValidSaverName(name) || TrimBlanks(name) != name) return false;
    // One session on the list, replaced once: the template's section is read from the file as it stands.
    platform::ProfileBatch list(ListOf(buildDir));
    // A failed write shows the message and returns false, which ends the chain before Commit, so
    // nothing reaches the file.
    const auto write = [&](std::string_view section, std::string_view key, std::string_view value) {
        if (list.Write(section, key, value)) return true;
        platform::ShowMessage("Error while writing to setup.lst", platform::MessageButtons::Ok);
        return false;
    };
    if (!write("setup", "Title", name) || !write("setup", "AppToUninstall", name) ||
        !write("IconGroups", "Group0", name))
        return false;
    // StartMenuLink decides whether the web-site item, number 4, is written at all.
    const bool webSiteItem = project.StartMenuLink != 0;
    // The page's desktop icon is for its web-site link: without that item there is nothing to put there.
    if (webSiteItem && project.DesktopLink != 0 && !write("setup", kDesktopIconKey, std::to_string(kWebSiteItem)))
        return false;
    // With the link, items 1 to 4 are copied; without it, items 1 to 3.
    const int items = webSiteItem ? kWebSiteItem : kWebSiteItem - 1;
    for (int i = 1; i <= items; ++i) {
        const std::string n = std::to_string(i);
        // Each item's icon and title come from the template section, and their first mention of
        // the template section's name becomes the saver name.
        std::string icon = ReadSetupListValue(buildDir, kTemplateSection, "ICon" + n);
        ReplaceFirst(icon, kTemplateSection, name);
        std::string title = ReadSetupListValue(buildDir, kTemplateSection, "Title" + n);
        ReplaceFirst(title, kTemplateSection, name);
        // Only the web-site item gets the address and site-name replacements. A non-web address
        // replaces the address placeholder with an empty string.
        if (i == kWebSiteItem) {
            ReplaceFirst(icon, "wsiteaddr", WebSiteAddressForSetup(project.WebSiteAddress));
            ReplaceFirst(title, "wsite2name", project.WebSiteName);
        }
        // The icon value is written in quotes, and every item starts in $(WinPath).
        if (!write(name, "ICon" + n, "\"" + icon + "\"") || !write(name, "Title" + n, title) ||
            !write(name, "StartIn" + n, kWinPath))
            return false;
    }
    // Numbering starts at kFirstAddedFileNumber. With internet update on, the download program
    // takes that number and the first added file gets the next one.
    std::int16_t number = kFirstAddedFileNumber;
    if (intUpdateFlag != 0 && !write(kSetupFilesSection, "File" + std::to_string(number++), kDownloadProgramEntry))
        return false;
    if (!list.Commit()) {
        platform::ShowMessage("Error while writing to setup.lst", platform::MessageButtons::Ok);
        return false;
    }
    // The caller's number is set only after the commit held.
    SetupFileNumber = number;
    return true;
}

std::string InstalledFileEntry(std::string_view name) {
    const std::string entry = std::string(name) + ",$(AppPath),,,01/01/01 00:00:00 PM,100000,";
    // A value is read back trimmed; quoted, a name that starts with a blank keeps it.
    return name.starts_with(' ') ? "\"" + entry + "\"" : entry;
}

// The batch is opened on the list here; Add only edits it, and nothing reaches the file until
// Commit.
SetupListFiles::SetupListFiles(const std::string& buildDir) : list_(ListOf(buildDir)) {}

bool SetupListFiles::Add(std::string_view name, std::int16_t& SetupFileNumber) {
    // A failed write leaves the number unchanged, so the next Add reuses it; unlike Commit, Add
    // shows no message.
    if (!list_.Write(kSetupFilesSection, "File" + std::to_string(SetupFileNumber), InstalledFileEntry(name))) return false;
    ++SetupFileNumber;
    return true;
}

bool SetupListFiles::Commit() {
    if (list_.Commit()) return true;
    platform::ShowMessage("Error while writing to setup.lst", platform::MessageButtons::Ok);
    return false;
}

// Opens and commits its own session for one file, so each call replaces the list once; a failed
// Add skips the commit.
bool AddSetupListFile(const std::string& buildDir, std::string_view name, std::int16_t& SetupFileNumber) {
    SetupListFiles list(buildDir);
    return list.Add(name, SetupFileNumber) && list.Commit();
}

}  // namespace wizard
