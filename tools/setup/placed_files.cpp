/*
 * Places files through private staging folders named ".setup-<pid>-XXXXXX", made beside each
 * target folder. PlacedFiles maps each target folder to one staging folder. The first Stage for a
 * folder makes any missing folders, notes them and the staging folder in the journal, and makes
 * the staging folder; later calls only build a path in it. The destructor removes every staging
 * folder. MoveFile puts a file in place by rename, copying through a temporary only across file
 * systems. RemoveDeadStaging clears staging folders whose making process no longer runs.
 */
#include "tools/setup/placed_files.h"

#include "platform/files/file_copy.h"
#include "platform/runtime/process.h"
#include "tools/setup/file_content.h"
#include "tools/setup/run_journal.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace setup {

namespace fs = std::filesystem;

namespace {

// ".setup-<pid>-XXXXXX": the process that made it.
constexpr std::string_view kStagingPrefix = ".setup-";

// Reads the pid from a name the caller has already checked for the prefix. For example,
// ".setup-1234-ab" gives 1234, followed by '-'. A name that does not parse that way counts as not
// gone, so it is never removed.
bool ProcessGone(std::string_view name) {
    name.remove_prefix(kStagingPrefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end == name.data() || *end != '-' || pid <= 0) return false;
    // The running process's own staging is never taken, and neither is any whose pid still belongs
    // to a process.
    return pid != getpid() && !platform::ProcessExists(pid);
}

}  // namespace

void RemoveDeadStaging(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::error_code error;
        // An unreadable folder, or an error while listing it, just ends the scan of that folder.
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            // Links are skipped, so remove_all never works inside a folder a link leads to.
            if (name.starts_with(kStagingPrefix) && entry->is_directory(error) && !entry->is_symlink(error) && ProcessGone(name)) {
                std::error_code ignored;
                fs::remove_all(entry->path(), ignored);
            }
        }
    }
}

bool MakeFolders(const std::string& folder, RunJournal& journal, std::vector<std::string>& made) {
    std::vector<std::string> missing;
    std::error_code error;
    // Collects the missing folders innermost first. For "/a/b/c" where only "/a" exists, missing
    // becomes ["/a/b/c", "/a/b"]. The root check stops the walk, because the root's parent is the
    // root itself.
    for (fs::path path(folder); !path.empty() && !fs::exists(path, error); path = path.parent_path()) {
        missing.push_back(path.string());
        if (path == path.parent_path()) break;
    }
    // Folders are made outermost first, each noted before it is made; made gets only those
    // actually created.
    for (auto folderToMake = missing.rbegin(); folderToMake != missing.rend(); ++folderToMake) {
        if (!journal.Note({JournalStep::Kind::Folder, *folderToMake, {}, {}, {}, {}}) || !fs::create_directory(*folderToMake, error)) return false;
        made.push_back(*folderToMake);
    }
    // This also fails when folder already existed but is not a directory.
    return fs::is_directory(folder, error);
}

// rmdir fails on a folder that still holds anything, so only empty folders go.
bool RemoveEmptyFolder(const std::string& folder) { return rmdir(folder.c_str()) == 0; }

bool MoveFile(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (!error) return true;
    // Any other rename error, or a source that is not a regular file, ends in failure without a
    // copy.
    if (error != std::errc::cross_device_link || !IsRegularFile(from)) return false;
    // Across file systems the copy is made beside its target under a temporary name and renamed
    // into place whole; one cut short is a temporary that the next look at the target removes.
    const fs::path target(to);
    // For target "/d/f" the temporary is "/d/.f.<pid>.XXXXXX", in the same folder, so the final
    // rename stays on one file system.
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + "." + std::to_string(getpid()) + ".XXXXXX")).string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    // Only the name made by mkstemp is needed; the copy opens it again by that name.
    close(fd);
    if (platform::CopyWholeFile(from, temporary) != platform::CopyOutcome::Copied || rename(temporary.c_str(), to.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    // The source goes only after the target holds the whole copy; the result is whether that
    // removal worked.
    return fs::remove(from, error);
}

PlacedFiles::~PlacedFiles() {
    std::error_code ignored;
    // Staged bytes never moved out go with their folders.
    for (const auto& [folder, staging] : staging_) fs::remove_all(staging, ignored);
}

// The staging path is only named here; the caller writes the file. The Staging step is noted
// before mkdtemp, so recovery learns of the folder even if the run ends right after making it.
bool PlacedFiles::Stage(const std::string& target, std::string& error, std::string& staged) {
    const fs::path path(target);
    const std::string folder = path.parent_path().string();
    auto found = staging_.find(folder);
    if (found == staging_.end()) {
        if (!MakeFolders(folder, journal_, madeFolders_)) {
            error = "cannot make the folder " + folder;
            return false;
        }
        std::string pattern = folder + "/" + std::string(kStagingPrefix) + std::to_string(getpid()) + "-XXXXXX";
        if (!journal_.Note({JournalStep::Kind::Staging, folder, {}, {}, {}, {}})) {
            error = "cannot write the journal";
            return false;
        }
        if (!mkdtemp(pattern.data())) {
            error = "cannot write into the folder " + folder;
            return false;
        }
        // Later targets in the same folder reuse this staging folder.
        found = staging_.emplace(folder, pattern).first;
    }
    staged = found->second + "/" + path.filename().string();
    return true;
}

}  // namespace setup
