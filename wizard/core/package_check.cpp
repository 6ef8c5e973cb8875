/*
 * Finds which expected files a package lacks, in a folder or in a zip archive, and words the
 * message naming them.
 */
#include "wizard/core/package_check.h"

#include "platform/files/zip_archive.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace wizard {

std::vector<std::string> MissingFromFolder(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<std::string> missing;
    for (const std::string& name : names) {
        // With an error_code, a path that cannot be checked counts as missing rather than
        // throwing.
        std::error_code error;
        // folder and name are joined directly, so folder must end with its separator.
        if (!std::filesystem::is_regular_file(folder + name, error)) missing.push_back(name);
    }
    return missing;
}

std::vector<std::string> MissingFromArchive(const std::string& path, const std::vector<std::string>& names) {
    std::string error;
    const std::optional<platform::ZipReader> archive = platform::ZipReader::Open(path, error);
    // The reason the archive could not be opened is dropped here.
    if (!archive) return names;
    std::vector<std::string> missing;
    for (const std::string& name : names)
        if (!archive->Find(name)) missing.push_back(name);
    return missing;
}

std::string IncompletePackageText(const std::string& where, const std::vector<std::string>& missing) {
    std::string text = "The screen saver was not built: " + where + " lacks these files of the package:";
    // Each name follows its own "\r", one per line after the opening sentence.
    for (const std::string& name : missing) text += "\r" + name;
    return text;
}

}  // namespace wizard
