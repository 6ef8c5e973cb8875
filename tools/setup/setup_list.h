#pragma once
// The package's setup list (setup.lst) as the setup program reads it: what to install where, and
// the program group to make.
#include <optional>
#include <string>
#include <vector>

namespace setup {

// The two folders the list's macros name.
enum class TargetFolder { Windows, App };

// "$(WinPath)" and "$(AppPath)", written as they stand.
inline constexpr const char* kWindowsMacro = "$(WinPath)";
inline constexpr const char* kAppMacro = "$(AppPath)";

// A macro followed by a bare name (or by nothing, for the folder itself).
struct MacroPath {
    TargetFolder folder = TargetFolder::Windows;
    std::string name;  // empty: the folder itself
};

// Parses "$(WinPath)name" or "$(AppPath)name"; nothing for anything else.
std::optional<MacroPath> ParseMacroPath(const std::string& text);

// One File<n> entry of "Setup1 Files": name (a leading "@" means it is taken out of a cabinet),
// target folder, then fields the setup does not use.
struct ListedFile {
    std::string key;  // "File7"
    std::string name;
    bool inCabinet = false;
    TargetFolder folder = TargetFolder::App;
};

// One item of the program group: a program with its arguments, or a web address.
struct GroupItem {
    std::string title;
    std::optional<MacroPath> program;
    std::vector<std::string> arguments;
    std::string address;  // set for a web-site item
    std::optional<MacroPath> startIn;
    bool onDesktop = false;  // a web-site item whose link goes on the desktop too
};

struct SetupList {
    std::string title;           // setup / Title: the saver's name
    std::string appToUninstall;  // setup / AppToUninstall: names the install list
    std::optional<MacroPath> engine;      // setup / Engine
    std::string engineLibraries;          // setup / EngineLibraries: "@name" of a cabinet entry
    std::vector<std::string> cabinets;    // setup / Cabinets: the package's cabinets, by name
    std::optional<MacroPath> menuIcon;    // setup / MenuIcon
    std::string groupName;       // IconGroups / Group0
    std::string desktopIcon;     // setup / DesktopIcon: the number of the web-site item put on the desktop, or empty
    std::vector<GroupItem> items;
    std::vector<ListedFile> files;
    // Entries that could not be taken, each with its reason; an installation stops on them.
    std::vector<std::string> faults;
    // Group items left out, each with its reason.
    std::vector<std::string> skippedItems;
};

// Reads path (a profile file). Nothing when it cannot be read.
std::optional<SetupList> ReadSetupList(const std::string& path);

// A command line of the list split into words at blanks; double quotes hold blanks.
std::vector<std::string> SplitCommand(const std::string& text);

}  // namespace setup
