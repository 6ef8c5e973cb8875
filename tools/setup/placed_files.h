#pragma once
// Files put in place whole: their bytes are made in a private folder beside the target first,
// so a target only ever holds a complete file.
#include <map>
#include <string>
#include <vector>

namespace setup {

class RunJournal;

// Makes folder and its missing parents, each noted in journal before it is made and added to made.
bool MakeFolders(const std::string& folder, RunJournal& journal, std::vector<std::string>& made);

// Removes folder when it is an empty real folder: never a link, never what a link leads to.
bool RemoveEmptyFolder(const std::string& folder);

// Renames, or copies and removes where the two are on different file systems.
bool MoveFile(const std::string& from, const std::string& to);

// Removes the private folders that setups which are no longer running left in folders.
void RemoveDeadStaging(const std::vector<std::string>& folders);

class PlacedFiles {
public:
    PlacedFiles(RunJournal& journal, std::vector<std::string>& madeFolders) : journal_(journal), madeFolders_(madeFolders) {}
    // The private folders go, with anything left in them.
    ~PlacedFiles();
    PlacedFiles(const PlacedFiles&) = delete;
    PlacedFiles& operator=(const PlacedFiles&) = delete;

    // A path for target's bytes in a private folder of target's folder, which is made if missing.
    bool Stage(const std::string& target, std::string& error, std::string& staged);

private:
    RunJournal& journal_;
    std::vector<std::string>& madeFolders_;
    std::map<std::string, std::string> staging_;  // target folder -> private folder
};

}  // namespace setup
