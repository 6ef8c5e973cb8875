#include "platform/files/folder_listing.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

bool IsMissingFolder(const std::error_code& error) {
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

}  // namespace

std::optional<std::vector<std::string>> ListNormalFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), error);
    if (error) {
        if (IsMissingFolder(error)) return names;
        return std::nullopt;
    }
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        std::error_code statusError;
        if (it->is_regular_file(statusError)) names.push_back(it->path().filename().string());
    }
    if (error) return std::nullopt;
    return names;
}

bool IsHiddenName(std::string_view name) { return name.starts_with('.'); }

std::optional<std::vector<std::string>> ListVisibleFiles(const std::string& folder) {
    std::optional<std::vector<std::string>> names = ListNormalFiles(folder);
    if (names) std::erase_if(*names, [](const std::string& name) { return IsHiddenName(name); });
    return names;
}

std::optional<std::vector<std::string>> ListSubfolders(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return std::nullopt;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        std::error_code statusError;
        if (it->is_directory(statusError)) names.push_back(it->path().filename().string());
    }
    if (error) return std::nullopt;
    SortIgnoringCase(names);
    return names;
}

void SortIgnoringCase(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
}

}  // namespace platform
