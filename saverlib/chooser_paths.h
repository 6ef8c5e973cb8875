#pragma once
// Paths as the file-choosing windows show and join them.
#include <string>

namespace saver {

// folder as it is; from longFrom characters on, its drive's root, ".../" and the text after the
// last separator of the rest, so that a long folder fits its caption.
std::string ShortFolderCaption(const std::string& folder, int longFrom = 23);

// The file pattern of a "List Files of Type" entry: the text between its first "(" and its first
// ")", in lower case, with "*.jpeg" after a "*.jpg"; "*.*" when it holds no such text.
std::string FilePatternOfType(const std::string& entry);

// folder & name, with a separator between them unless folder ends in one.
std::string FileInFolder(const std::string& folder, const std::string& name);

}  // namespace saver
