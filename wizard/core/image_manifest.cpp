#include "wizard/core/image_manifest.h"

#include "platform/files/file_names.h"
#include "platform/files/folder_listing.h"
#include "platform/files/whole_file.h"
#include "platform/runtime/clock.h"
#include "saverlib/image_list.h"

#include <optional>
#include <sys/stat.h>

namespace wizard {

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void AppendLine(std::string& text, std::string_view line) { text.append("\"").append(line).append("\"\r\n"); }

// Others may fetch the list from where the pictures are served (an images-only package put on a
// web site): readable by all unless the old file said otherwise.
mode_t ManifestPermissions(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return status.st_mode & 07777;
    return 0644;
}

}  // namespace

std::string ManifestName(std::string_view name) {
    std::string cased(name);
    for (std::size_t i = 0; i < cased.size(); ++i) cased[i] = i == 0 ? AsciiUpper(cased[i]) : AsciiLower(cased[i]);
    return cased;
}

bool FitsManifestLine(std::string_view name) { return name.find_first_of("\"\r\n") == std::string_view::npos; }

std::string ManifestText(const std::string& dateText, const std::vector<ManifestFile>& files,
                         const std::string& tempFolder) {
    std::string text;
    AppendLine(text, std::string(kManifestName) + "," + dateText);
    for (const ManifestFile& file : files) {
        const std::string name = ManifestName(file.name);
        AppendLine(text, name + "," + tempFolder + "," + name + "," + std::to_string(file.size) + ",BINARY");
    }
    return text;
}

std::string ManifestDateText() {
    const platform::LocalTime now = platform::CurrentClock().Now();
    std::string text = platform::DateText(now);
    if (now.hour != 0 || now.minute != 0 || now.second != 0) text += " " + platform::TimeText(now);
    return text;
}

std::string ManifestPath(const std::string& homeDir) { return platform::ResolveFileName(homeDir + kManifestName); }

ManifestResult WriteImageList(const std::string& imageDir, const std::string& homeDir, const std::string& tempFolder) {
    ManifestResult result;
    result.path = ManifestPath(homeDir);
    const std::optional<std::vector<platform::ListedFile>> listing = platform::ListVisibleFileSizes(imageDir);
    if (!listing) return result;
    std::vector<ManifestFile> files;
    for (const auto& [name, bytes] : *listing) {
        if (!saver::IsImageFileName(name)) continue;
        if (!FitsManifestLine(name)) {
            result.leftOut.push_back(name);
            continue;
        }
        files.push_back({name, bytes});
    }
    result.written = platform::ReplaceFileAtomically(result.path, ManifestText(ManifestDateText(), files, tempFolder),
                                                     ManifestPermissions(result.path));
    return result;
}

}  // namespace wizard
