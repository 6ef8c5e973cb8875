#include "platform/files/file_names.h"

#include "platform/files/windows_folder.h"

#include <QString>
#include <QStringDecoder>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_map>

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

namespace {

namespace fs = std::filesystem;

// The folder scans done so far: a settings file read key by key would be looked for once a key.
// Like the directory cache of an operating system, it is the layer's own.
struct ResolvedNames {
    std::mutex mutex;
    std::unordered_map<std::string, std::string> byGivenPath;
};

ResolvedNames resolvedNames;

std::string ScanForName(const fs::path& given) {
    std::error_code error;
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

fs::path GivenPath(const std::string& path) {
    return path.find(kPathSeparator) == std::string::npos ? fs::path(GetWindowsDirectory()) / path : fs::path(path);
}

}  // namespace

std::string ResolveFileName(const std::string& path) {
    const fs::path given = GivenPath(path);
    std::error_code error;
    if (fs::exists(given, error)) return given.string();

    const std::lock_guard lock(resolvedNames.mutex);
    std::unordered_map<std::string, std::string>& names = resolvedNames.byGivenPath;
    // A name found before is taken while it still exists.
    if (const auto found = names.find(given.string()); found != names.end()) {
        if (fs::exists(found->second, error)) return found->second;
        names.erase(found);
    }
    std::string resolved = ScanForName(given);
    if (resolved != given.string()) names.emplace(given.string(), resolved);
    return resolved;
}

void ForgetResolvedName(const std::string& path) {
    const std::lock_guard lock(resolvedNames.mutex);
    resolvedNames.byGivenPath.erase(GivenPath(path).string());
}

std::string FoldedName(const std::string& name) {
    const std::optional<QString> text = Utf8Text(name);
    // Unicode's canonical caseless match: decomposed, folded, decomposed again (folding may compose).
    return text ? text->normalized(QString::NormalizationForm_D)
                      .toCaseFolded()
                      .normalized(QString::NormalizationForm_D)
                      .toStdString()
                : name;
}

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
