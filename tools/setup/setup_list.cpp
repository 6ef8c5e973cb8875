/*
 * Reads the wizard's setup list, a profile file, into a SetupList. The setup section gives the
 * title, the program to remove, the engine, the libraries, the menu icon, the cabinets and the
 * desktop icon. "Setup1 Files" gives numbered File entries, and the section named by Group0 gives
 * numbered menu items. Nothing stops the read: bad values go to faults, and bad items go to
 * skippedItems. ParseMacroPath and SplitCommand turn a macro-prefixed path and a command line into
 * parts for other callers too.
 */
#include "tools/setup/setup_list.h"

#include "platform/files/path_checks.h"
#include "platform/files/profile_file.h"
#include "saverlib/web_address.h"

#include <filesystem>

namespace setup {

namespace {

// Large enough for any line the wizard writes, so no value is cut.
constexpr std::size_t kValueBuffer = 1 << 16;
// The fields after the name of a File entry: folder, two empty ones, date, size, version.
constexpr int kFieldsAfterName = 6;

std::string Value(const std::string& file, const std::string& section, const std::string& key) {
    return platform::ReadProfileString(section, key, kValueBuffer, file);
}

// "  x y " gives "x y"; a value of only blanks gives empty.
std::string Trimmed(std::string text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string WithoutTrailingBlanks(std::string text) {
    // When all is blank, find_last_not_of gives npos, npos + 1 wraps to 0, and everything is
    // erased.
    text.erase(text.find_last_not_of(" \t") + 1);
    return text;
}

// The name is what stands before the last six commas, so a name may hold commas itself. Blanks
// before it are its own: the reader has trimmed the value unless quotes kept them.
std::optional<ListedFile> ParseFileEntry(const std::string& key, const std::string& value, std::string& fault) {
    // Six rfind steps from the end find the comma before the folder. For "a,b.scr,F,,,D,S,V" the
    // name is "a,b.scr" and the folder is "F". With fewer than six commas the entry is a fault;
    // the cut == 0 test covers a comma in the first position.
    std::size_t cut = value.size();
    for (int i = 0; i < kFieldsAfterName; ++i) {
        cut = cut == 0 ? std::string::npos : value.rfind(',', cut - 1);
        if (cut == std::string::npos) {
            fault = key + " is not a file entry: " + value;
            return std::nullopt;
        }
    }
    ListedFile file;
    file.key = key;
    file.name = WithoutTrailingBlanks(value.substr(0, cut));
    // The folder is the field between the cut and the next comma, trimmed.
    const std::string folder = Trimmed(value.substr(cut + 1, value.find(',', cut + 1) - cut - 1));
    // A leading '@' marks a file packed in a cabinet; it is stripped before the name is checked.
    if (file.name.starts_with('@')) {
        file.inCabinet = true;
        file.name.erase(0, 1);
    }
    if (!platform::IsBareName(file.name)) {
        fault = key + " names no plain file: " + value;
        return std::nullopt;
    }
    // Only the two folder macros are accepted.
    if (folder == kWindowsMacro) file.folder = TargetFolder::Windows;
    else if (folder == kAppMacro) file.folder = TargetFolder::App;
    else {
        fault = key + " names an unknown folder: " + folder;
        return std::nullopt;
    }
    return file;
}

std::optional<GroupItem> ParseGroupItem(const std::string& title, const std::string& command, const std::string& startIn,
                                        std::string& fault) {
    GroupItem item;
    item.title = title;
    // A start folder is optional, but one that is given must parse as a macro path.
    if (!startIn.empty() && !(item.startIn = ParseMacroPath(startIn))) {
        fault = title + ": unknown start folder " + startIn;
        return std::nullopt;
    }
    const std::string trimmed = Trimmed(command);
    if (title.empty()) {
        fault = "an item without a title: " + trimmed;
        return std::nullopt;
    }
    if (trimmed.empty()) {
        fault = title + ": nothing to start";
        return std::nullopt;
    }
    // A web address is kept whole, with no program or arguments.
    if (saver::IsWebAddress(trimmed)) {
        item.address = trimmed;
        return item;
    }
    std::vector<std::string> words = SplitCommand(trimmed);
    // The first word must be a macro path naming a file, so kAppMacro + "run.exe /s" gives program
    // App "run.exe" and arguments ["/s"]. A bare folder macro is refused.
    if (words.empty() || !(item.program = ParseMacroPath(words.front())) || item.program->name.empty()) {
        fault = title + ": neither an installed program nor a web address: " + trimmed;
        return std::nullopt;
    }
    item.arguments.assign(words.begin() + 1, words.end());
    return item;
}

}  // namespace

// The Windows macro is tested first. An empty rest names the folder itself; any other rest must be
// a bare name.
std::optional<MacroPath> ParseMacroPath(const std::string& text) {
    MacroPath path;
    std::string rest;
    if (text.starts_with(kWindowsMacro)) {
        path.folder = TargetFolder::Windows;
        rest = text.substr(std::string(kWindowsMacro).size());
    } else if (text.starts_with(kAppMacro)) {
        path.folder = TargetFolder::App;
        rest = text.substr(std::string(kAppMacro).size());
    } else {
        return std::nullopt;
    }
    if (!rest.empty() && !platform::IsBareName(rest)) return std::nullopt;
    path.name = rest;
    return path;
}

// Splits at spaces outside quotes, dropping the quote marks. For example, `a "b c" ""` gives ["a",
// "b c", ""], because a quote starts a word even when empty. Runs of spaces give no empty words,
// and tabs do not split.
std::vector<std::string> SplitCommand(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

std::optional<SetupList> ReadSetupList(const std::string& path) {
    std::error_code error;
    // Anything but a regular file yields no list at all.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    SetupList list;
    list.title = Value(path, "setup", "Title");
    list.appToUninstall = Value(path, "setup", "AppToUninstall");
    list.engine = ParseMacroPath(Value(path, "setup", "Engine"));
    list.engineLibraries = Value(path, "setup", "EngineLibraries");
    list.menuIcon = ParseMacroPath(Value(path, "setup", "MenuIcon"));
    // Cabinets split like a command line, so a quoted name may hold spaces; names that are not
    // bare go to faults.
    for (const std::string& cabinet : SplitCommand(Value(path, "setup", "Cabinets"))) {
        if (platform::IsBareName(cabinet)) list.cabinets.push_back(cabinet);
        else list.faults.push_back("Cabinets of setup names \"" + cabinet + "\", which is not a plain file name");
    }
    list.groupName = Value(path, "IconGroups", "Group0");
    list.desktopIcon = Value(path, "setup", "DesktopIcon");
    if (!platform::IsBareName(list.title)) list.faults.push_back("the saver's name (Title of setup) is missing or not a plain name");
    if (!platform::IsBareName(list.appToUninstall)) list.faults.push_back("AppToUninstall of setup is missing or not a plain name");
    if (!list.engine || list.engine->name.empty()) list.faults.push_back("Engine of setup names no installed program");

    // Entries are read from File1 until the first empty value, so a gap in the numbers ends the
    // list.
    for (int n = 1;; ++n) {
        const std::string key = "File" + std::to_string(n);
        const std::string value = Value(path, "Setup1 Files", key);
        if (value.empty()) break;
        std::string fault;
        if (std::optional<ListedFile> file = ParseFileEntry(key, value, fault)) list.files.push_back(*file);
        else list.faults.push_back(fault);
    }
    if (!list.groupName.empty()) {
        // Items are read until a number has neither a command nor a title; one with only one of
        // the two is read and then skipped as a fault.
        for (int n = 1;; ++n) {
            const std::string number = std::to_string(n);
            const std::string command = Value(path, list.groupName, "ICon" + number);
            const std::string title = Value(path, list.groupName, "Title" + number);
            if (command.empty() && title.empty()) break;
            std::string fault;
            if (std::optional<GroupItem> item = ParseGroupItem(title, command, Value(path, list.groupName, "StartIn" + number), fault)) {
                // Only a web site's link goes on the desktop, never a program the list names.
                item->onDesktop = number == list.desktopIcon && !item->address.empty();
                // DesktopIcon is compared as text with the item's number, so "2" marks the second
                // item and "02" marks none.
                list.items.push_back(*item);
            } else {
                list.skippedItems.push_back(fault);
            }
        }
    }
    return list;
}

}  // namespace setup
