#include "tools/setup/placed_files.h"

#include <cstdlib>
#include <filesystem>

namespace setup {

namespace fs = std::filesystem;

bool MakeFolders(const std::string& folder, std::vector<std::string>& made) {
    std::vector<std::string> missing;
    std::error_code error;
    for (fs::path path(folder); !path.empty() && !fs::exists(path, error); path = path.parent_path()) {
        missing.push_back(path.string());
        if (path == path.parent_path()) break;
    }
    for (auto folderToMake = missing.rbegin(); folderToMake != missing.rend(); ++folderToMake) {
        if (!fs::create_directory(*folderToMake, error)) return false;
        made.push_back(*folderToMake);
    }
    return fs::is_directory(folder, error);
}

bool MoveFile(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (!error) return true;
    if (error != std::errc::cross_device_link) return false;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error) && fs::remove(from, error);
}

PlacedFiles::~PlacedFiles() {
    std::error_code ignored;
    for (const auto& [folder, staging] : staging_) fs::remove_all(staging, ignored);
}

bool PlacedFiles::Stage(const std::string& target, std::string& error, std::string& staged) {
    const fs::path path(target);
    const std::string folder = path.parent_path().string();
    auto found = staging_.find(folder);
    if (found == staging_.end()) {
        if (!MakeFolders(folder, madeFolders_)) {
            error = "cannot make the folder " + folder;
            return false;
        }
        std::string pattern = folder + "/.setup-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            error = "cannot write into the folder " + folder;
            return false;
        }
        found = staging_.emplace(folder, pattern).first;
    }
    staged = found->second + "/" + path.filename().string();
    return true;
}

}  // namespace setup
