#include "platform/files/file_names.h"

#include "platform/files/windows_folder.h"

#include <QString>
#include <QStringDecoder>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// A name's text, or nothing when its bytes are not UTF-8: such a name has no case to ignore, and
// decoded it would look like every other name with the same replaced bytes.
std::optional<QString> Utf8Text(const std::string& name) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
    if (decoder.hasError()) return std::nullopt;
    return text;
}

}  // namespace

std::string ModuleFileName() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

std::optional<std::string> ShortPathName(const std::string& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) return std::nullopt;
    return path;
}

std::string ResolveFileName(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path given = path.find(kPathSeparator) == std::string::npos ? fs::path(GetWindowsDirectory()) / path
                                                                     : fs::path(path);
    std::error_code error;
    if (fs::exists(given, error)) return given.string();

    fs::path folder = given.parent_path().empty() ? fs::path(".") : given.parent_path();
    const std::optional<QString> wanted = Utf8Text(given.filename().string());
    if (!wanted) return given.string();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::optional<QString> name = Utf8Text(it->path().filename().string());
        if (name && name->compare(*wanted, Qt::CaseInsensitive) == 0)
            return (given.parent_path() / it->path().filename()).string();
    }
    return given.string();
}

namespace fs = std::filesystem;

std::string WithoutTrailingSeparator(const std::string& path) {
    const std::size_t end = path.find_last_not_of(kPathSeparator);
    if (end == std::string::npos) return path.empty() ? path : std::string(1, kPathSeparator);
    return path.substr(0, end + 1);
}

std::string ListFolderPath(const std::string& folder) {
    // An absolute folder replaces the current one; an empty one is the current one.
    const fs::path full = fs::path(CurrentFolder()) / folder;
    return WithoutTrailingSeparator(full.lexically_normal().string());
}

std::string CurrentFolder() {
    std::error_code error;
    const fs::path here = fs::current_path(error);
    return error ? std::string(1, kPathSeparator) : here.string();
}

}  // namespace platform
