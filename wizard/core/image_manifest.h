#pragma once
// The list file "imglist.dat" of the image folder's pictures and video files, one quoted line
// each with its size. It lives in the project's home folder, so a picture folder that cannot be
// written (a CD, a share) makes a saver too; the build packs it with the pictures.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wizard {

inline constexpr const char* kManifestName = "imglist.dat";
// The folder the line names for every file; the setup program's own, kept as it stands.
inline constexpr const char* kManifestTempFolder = "c:\\windows\\temp\\glowmar";

struct ManifestFile {
    std::string name;
    std::int64_t size = 0;
};

struct ManifestResult {
    bool written = false;
    std::string path;                  // the file that was, or should have been, written
    std::vector<std::string> leftOut;  // media files whose names a quoted line cannot hold
};

// A quote, CR or LF would end the line's one quoted text.
bool FitsManifestLine(std::string_view name);

// The whole file: the header line with dateText, then one line per file, CR LF after each.
std::string ManifestText(const std::string& dateText, const std::vector<ManifestFile>& files,
                         const std::string& tempFolder);

// The date and time of writing as the list's header gives them: the date, and the time after a
// blank unless it is exactly midnight. Read from the layer's clock.
std::string ManifestDateText();

// The list of the project whose home folder is homeDir (with its trailing separator), whatever
// the case of an existing file's name.
std::string ManifestPath(const std::string& homeDir);

// Lists imageDir's media files in listing order (a file gone before its size was taken is not
// listed) and replaces the list of homeDir whole; nothing is written into imageDir. Both folders
// end in a separator.
ManifestResult WriteImageList(const std::string& imageDir, const std::string& homeDir, const std::string& tempFolder);

}  // namespace wizard
