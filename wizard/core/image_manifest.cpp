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

void AppendLine(std::string& text, std::string_view line) { text.append("\"").append(line).append("\"\r\n"); }

// Others may fetch the list from where the pictures are served (an images-only package put on a
// web site): readable by all unless the old file said otherwise.
mode_t ManifestPermissions(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return status.st_mode & 07777;
    return 0644;
}

}  // namespace

bool FitsManifestLine(std::string_view name) { return name.find_first_of("\"\r\n") == std::string_view::npos; }

std::string ManifestText(const std::string& dateText, const std::vector<ManifestFile>& files,
                         const std::string& tempFolder) {
    std::string text;
    AppendLine(text, std::string(kManifestName) + "," + dateText);
    // Each file named as it is: the web servers the list is put on tell names apart by case.
    for (const ManifestFile& file : files)
        AppendLine(text, file.name + "," + tempFolder + "," + file.name + "," + std::to_string(file.size) + ",BINARY");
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
    for (const auto& [name, bytes] : saver::ShownImageFiles(*listing)) {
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
