#include "platform/files/folder_listing.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

enum class Listed { Whole, Stopped, Missing, Unreadable };

// Hands each normal file's name, with the open folder, to take until take returns false. The
// entries' own types are asked of the file system only for links and entries without one: a
// folder of thousands of pictures is read in one pass of its entries.
Listed EachNormalFile(const std::string& folder, const std::function<bool(std::string_view, int)>& take) {
    DIR* const listing = opendir(folder.empty() ? "." : folder.c_str());
    if (!listing) return errno == ENOENT || errno == ENOTDIR ? Listed::Missing : Listed::Unreadable;
    const int at = dirfd(listing);
    Listed result = Listed::Whole;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(listing);
        if (!entry) {
            if (errno != 0) result = Listed::Unreadable;
            break;
        }
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status {};
            regular = fstatat(at, entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
        }
        if (regular && !take(entry->d_name, at)) {
            result = Listed::Stopped;
            break;
        }
    }
    closedir(listing);
    return result;
}

// Sorts items by their names without regard to case, each name converted once; names that differ
// only in case keep a fixed order.
template <typename Item, typename Name>
void SortByName(std::vector<Item>& items, Name name) {
    std::vector<std::pair<QString, std::size_t>> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) keys.emplace_back(QString::fromStdString(name(items[i])), i);
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        const int order = a.first.compare(b.first, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : name(items[a.second]) < name(items[b.second]);
    });
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (const auto& key : keys) sorted.push_back(std::move(items[key.second]));
    items = std::move(sorted);
}

const std::string& Itself(const std::string& name) { return name; }

}  // namespace

std::optional<std::vector<std::string>> ListNormalFiles(const std::string& folder) {
    std::vector<std::string> names;
    const Listed listed = EachNormalFile(folder, [&names](std::string_view name, int) {
        names.emplace_back(name);
        return true;
    });
    if (listed == Listed::Unreadable) return std::nullopt;
    SortByName(names, Itself);
    return names;
}

std::optional<std::vector<std::string>> ListVisibleFiles(const std::string& folder,
                                                        const std::function<bool(std::string_view)>& test,
                                                        std::size_t limit) {
    std::vector<std::string> names;
    if (limit == 0) return names;
    // The first by name: the whole folder is read, whatever the limit.
    const Listed listed = EachNormalFile(folder, [&](std::string_view name, int) {
        if (!IsHiddenName(name) && test(name)) names.emplace_back(name);
        return true;
    });
    if (listed == Listed::Unreadable) return std::nullopt;
    SortByName(names, Itself);
    if (names.size() > limit) names.resize(limit);
    return names;
}

bool IsHiddenName(std::string_view name) { return name.starts_with('.'); }

std::optional<std::vector<std::string>> ListVisibleFiles(const std::string& folder) {
    return ListVisibleFiles(folder, [](std::string_view) { return true; }, std::numeric_limits<std::size_t>::max());
}

std::optional<std::vector<ListedFile>> ListVisibleFileSizes(const std::string& folder) {
    std::vector<ListedFile> files;
    const Listed listed = EachNormalFile(folder, [&files](std::string_view name, int at) {
        if (IsHiddenName(name)) return true;
        std::string owned(name);
        struct stat status {};
        // By its name in the open folder: the folder's path is not walked again for each file.
        if (fstatat(at, owned.c_str(), &status, 0) == 0) files.push_back({std::move(owned), static_cast<std::int64_t>(status.st_size)});
        return true;
    });
    if (listed == Listed::Unreadable) return std::nullopt;
    SortByName(files, [](const ListedFile& file) -> const std::string& { return file.name; });
    return files;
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

void SortIgnoringCase(std::vector<std::string>& names) { SortByName(names, Itself); }

std::vector<std::string> NamesIn(int folderFd) {
    std::vector<std::string> names;
    DIR* listing = fdopendir(dup(folderFd));
    if (!listing) return names;
    // A duplicate shares the position of the folder's reads.
    rewinddir(listing);
    while (const dirent* entry = readdir(listing))
        if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..") names.emplace_back(entry->d_name);
    closedir(listing);
    return names;
}

}  // namespace platform
