#pragma once
// The folders of a build: the checks of the chosen build folder, the fresh staging folder the
// package is made in, and the package folder an earlier build left, which is replaced only once
// the new package is whole. A package folder lists the files the build put there, so a later
// build removes those and nothing else.
#include "wizard/core/wizard_state.h"

#include <string>
#include <vector>

namespace wizard {

// In a package folder: the names of the files the build put there, one a line.
inline constexpr const char* kPackageListFile = ".pelmora-package";

// Why folder cannot take a package, or empty: it is, lies inside or holds the image folder, the
// projector program's folder or the home folder, or it is or holds the base folder (whose own
// output folder may take packages).
std::string BuildFolderRefusal(const std::string& folder, const WizardContext& wizard);

// The bare names that folder's package list holds; none without a list.
std::vector<std::string> EarlierPackageFiles(const std::string& folder);

// True when folder does not exist yet. An existing one is asked about first (No gives false); it
// is refused, with a message naming them, when a file there that no earlier build listed has the
// name of one of targets. Nothing is removed here.
bool PrepareOutputFolder(const std::string& folder, const std::vector<std::string>& targets);

// A staging folder made afresh in parent: "sstemp" and the first of second, second + 1, ... (mod
// 60) that is not taken; its path with a trailing separator, or empty when none could be made. It
// holds a subfolder naming this process, so a later build knows it for its own.
std::string MakeStagingFolder(const std::string& parent, int second);

// Removes from folder what builds of the wizard left when their process ended before them: the
// staging folders that name a process that is gone, and the part files ("<package>.part<pid>") of
// such a process for the packages named. Nothing else.
void RemoveLeftovers(const std::string& folder, const std::vector<std::string>& packages);

// Removes a staging folder made by MakeStagingFolder (path with its trailing separator) and what
// it holds; any other path is refused with a message.
void RemoveStagingFolder(const std::string& path);

// The staged package becomes folder: the files an earlier build listed there go, the staged files
// are moved in and listed, and the staging folder is removed. False, after a message, when a file
// could not be moved.
bool PublishPackage(const std::string& staging, const std::string& folder, const std::vector<std::string>& targets);

}  // namespace wizard
