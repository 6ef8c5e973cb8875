#include "saverlib/chooser_paths.h"

#include "platform/files/drives.h"
#include "platform/files/file_names.h"
#include "platform/runtime/ascii_case.h"

#include <QString>

namespace saver {

std::string ShortFolderCaption(const std::string& folder, int longFrom) {
    // Counted in characters, not bytes: a folder name may hold any letters.
    const QString caption = QString::fromStdString(folder);
    if (caption.size() < longFrom) return folder;
    // The drive's root stands where a drive letter and its backslash stood.
    std::string root = platform::DriveOfPath(folder);
    if (root.back() != platform::kPathSeparator) root += platform::kPathSeparator;
    const QString rest = caption.mid(QString::fromStdString(root).size());
    const QString last = rest.mid(rest.lastIndexOf(QLatin1Char(platform::kPathSeparator)) + 1);
    return root + (QStringLiteral("...") + QLatin1Char(platform::kPathSeparator) + last).toStdString();
}

std::string FilePatternOfType(const std::string& entry) {
    const std::size_t open = entry.find('(');
    const std::size_t close = entry.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return "*.*";
    std::string pattern = platform::AsciiLowerCase(entry.substr(open + 1, close - open - 1));
    // A JPEG is a JPEG under either ending: a list of JPEG files shows both.
    const std::size_t jpg = (";" + pattern + ";").find(";*.jpg;");
    if (jpg != std::string::npos && (";" + pattern + ";").find(";*.jpeg;") == std::string::npos)
        pattern.insert(jpg + 5, ";*.jpeg");
    return pattern;
}

std::string FileInFolder(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == platform::kPathSeparator) return folder + name;
    return folder + platform::kPathSeparator + name;
}

}  // namespace saver
