#pragma once
// Paths are POSIX paths; where the system's logic joins a folder and a name it uses this separator.
#include <optional>
#include <string>

namespace platform {

inline constexpr char kPathSeparator = '/';

// The path of the running program file.
std::string ModuleFileName();

// Linux has no 8.3 names: the path itself when it exists, nothing when it does not.
std::optional<std::string> ShortPathName(const std::string& path);

// The existing file whose name matches path's last component without regard to case, in the
// folder path names; path unchanged when the exact name exists or nothing matches, so a new file
// is created with the spelling the caller gave. A bare name is taken from the Windows folder.
// A name found by a scan is remembered: a later call takes it while it still exists.
std::string ResolveFileName(const std::string& path);
// A write made or replaced the file: its name is looked for afresh.
void ForgetResolvedName(const std::string& path);
// The form of a file name under which names that match without regard to case or to Unicode
// normal form (a composed and a decomposed letter) are equal; a name that is not UTF-8 has no case
// and is its own form.
std::string FoldedName(const std::string& name);

// path without trailing separators; the root stays "/".
std::string WithoutTrailingSeparator(const std::string& path);

// folder as the lists keep it: absolute, without "." or ".." parts and without a trailing separator.
std::string ListFolderPath(const std::string& folder);

// The folder the process works in; "/" when it is gone.
std::string CurrentFolder();

}  // namespace platform
