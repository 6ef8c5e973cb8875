#pragma once
// Files put in place whole: their bytes are made in a private folder beside the target first,
// so a target only ever holds a complete file.
#include <map>
#include <string>
#include <vector>

namespace setup {

// Makes folder and its missing parents, adding each one made to made.
bool MakeFolders(const std::string& folder, std::vector<std::string>& made);

// Renames, or copies and removes where the two are on different file systems.
bool MoveFile(const std::string& from, const std::string& to);

// Removes the private folders that setups which are no longer running left in folders.
void RemoveDeadStaging(const std::vector<std::string>& folders);

class PlacedFiles {
public:
    explicit PlacedFiles(std::vector<std::string>& madeFolders) : madeFolders_(madeFolders) {}
    // The private folders go, with anything left in them.
    ~PlacedFiles();
    PlacedFiles(const PlacedFiles&) = delete;
    PlacedFiles& operator=(const PlacedFiles&) = delete;

    // A path for target's bytes in a private folder of target's folder, which is made if missing.
    bool Stage(const std::string& target, std::string& error, std::string& staged);

private:
    std::vector<std::string>& madeFolders_;
    std::map<std::string, std::string> staging_;  // target folder -> private folder
};

}  // namespace setup
