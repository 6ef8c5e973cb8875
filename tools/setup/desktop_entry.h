#pragma once
// The texts of freedesktop menu files: desktop entries, a directory entry and a merged menu,
// with the quoting the desktops' menu readers expect.
#include <string>
#include <string_view>
#include <vector>

namespace setup {

// A value of type string: backslash, newline, tab and carriage return escaped, and a leading blank.
std::string DesktopStringValue(std::string_view text);

// An Exec value that runs argv as it stands: arguments quoted where they hold a reserved
// character, with '"', '`', '$' and '\' escaped inside the quotes, '%' doubled, and the whole
// escaped as a string value.
std::string DesktopExecValue(const std::vector<std::string>& argv);

std::string ApplicationEntry(const std::string& name, const std::vector<std::string>& argv,
                             const std::string& workingFolder, const std::string& icon);
// A web-site item: never a command line.
std::string LinkEntry(const std::string& name, const std::string& address, const std::string& icon);
std::string DirectoryEntry(const std::string& name, const std::string& icon);

// A menu to merge into the applications menu: a submenu named menuName, described by
// directoryFile, holding the entries named.
std::string MergedMenu(const std::string& menuName, const std::string& directoryFile,
                       const std::vector<std::string>& entryFiles);

// A name for a saver's menu files: letters, digits and "-" only, unique per saver name.
std::string MenuId(const std::string& saverName);

}  // namespace setup
