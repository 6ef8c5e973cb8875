#pragma once
// What an installation puts where: the setup list's files with the package file or cabinet entry
// each comes from, and the menu and desktop entries made from its program group.
#include "platform/files/zip_archive.h"
#include "tools/setup/file_content.h"
#include "tools/setup/setup_list.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace setup {

// One file the installation puts in place, and where its bytes come from.
struct PlannedFile {
    enum class Source { Package, Cabinet, Text };
    std::string target;
    Source source = Source::Package;
    std::string sourcePath;  // the package file, or the cabinet holding the entry
    std::string entryName;
    std::string text;
    mode_t mode = 0644;  // of a Text file
};

struct Targets {
    std::string windows;
    std::string app;
    std::string Resolve(const MacroPath& path) const;
};

// The cabinets the setup list names, in its order, each opened once; no other file of the package
// is taken for one.
class Cabinets {
public:
    Cabinets(const std::string& packageFolder, const std::vector<std::string>& names);
    // The cabinet holding a regular file of that name, or nothing.
    std::pair<std::string, platform::ZipReader*> Holding(const std::string& entry) const;
    const std::vector<std::string>& Faults() const { return faults_; }

private:
    std::vector<std::pair<std::string, std::unique_ptr<platform::ZipReader>>> readers_;
    std::vector<std::string> faults_;
};

// The listed files with their sources; what cannot be found goes into missing.
std::vector<PlannedFile> PlanFiles(const SetupList& list, const Targets& targets, const std::string& packageFolder,
                                   const Cabinets& cabinets, std::vector<std::string>& missing);

// The desktop entries, the directory entry and the merged menu of the program group, and the
// launcher on the desktop when the list asks for one.
void PlanMenu(const SetupList& list, const Targets& targets, std::vector<PlannedFile>& plan);

// What file holds once placed; nothing when its bytes cannot be read or a cabinet's entry holds
// more than sizeLimit bytes (no entry is taken whole into memory beyond what it is compared with).
std::optional<FileContent> PlannedContent(const PlannedFile& file, std::uint64_t sizeLimit);

// The folders the plan's files go into.
std::vector<std::string> PlannedFolders(const std::vector<PlannedFile>& plan);

}  // namespace setup
