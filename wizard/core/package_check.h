#pragma once
// Whether a made package holds every file it was to hold: a build says "complete" only then.
#include <string>
#include <vector>

namespace wizard {

// The names of names that are not a regular file in folder (with its trailing separator).
std::vector<std::string> MissingFromFolder(const std::string& folder, const std::vector<std::string>& names);

// The names of names that the archive at path holds no entry of; every name when it cannot be read.
std::vector<std::string> MissingFromArchive(const std::string& path, const std::vector<std::string>& names);

// The message of an incomplete package at where, naming the files it lacks.
std::string IncompletePackageText(const std::string& where, const std::vector<std::string>& missing);

}  // namespace wizard
