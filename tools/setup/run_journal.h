#pragma once
// The journal of one setup or uninstaller run: each change is written to it before it is made, so
// that the next run of either finds how far a killed or failed run came and undoes or finishes it.
// One journal per saver, beside its install list; it goes when the run is done.
#include <optional>
#include <string>
#include <vector>

namespace setup {

struct JournalStep {
    enum class Kind {
        Folder,       // a missing folder is about to be made: target
        Staging,      // a private folder for staged bytes is about to be made in the folder target
        Backup,       // the receiver's file at target is about to go to aside
        Keep,         // another saver's (owner) file at target is about to go to aside, its own backup
        Place,        // the staged bytes (content) are about to be renamed onto target; owner names the
                      // saver whose file with the same bytes stands there, if one does
        ScreenSaver,  // the screen saver is about to change from aside to target
        Wallpaper,    // the wallpaper is about to be target; aside, owner and content hold the desktop's
                      // Wallpaper, TileWallpaper and WallpaperStyle before, more what the desktop showed
        Commit,       // the install list is about to be replaced by one whose content is content
    };
    Kind kind = Kind::Folder;
    std::string target;
    std::string aside;
    std::string owner;
    std::string content;
    std::string more;
};

class RunJournal {
public:
    enum class Run { Setup, Removal };

    // Writes and flushes the journal's head; nothing, with the reason, when it cannot be written.
    // appFolder is the installation folder the run works in.
    static std::optional<RunJournal> Begin(const std::string& saver, const std::string& appFolder, Run run, std::string& error);
    RunJournal(RunJournal&& other) noexcept;
    RunJournal& operator=(RunJournal&&) = delete;
    RunJournal(const RunJournal&) = delete;
    ~RunJournal();

    // Appends step; flushed to the disk when flush is set. False when it could not be written: the
    // change it announces must then not be made.
    bool Note(const JournalStep& step, bool flush = false);
    const std::vector<JournalStep>& Steps() const { return steps_; }
    // The run is over, its changes are done or undone: the journal goes.
    void Close();

private:
    RunJournal(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::string path_;
    std::vector<JournalStep> steps_;
};

struct UnfinishedRun {
    std::string saver;
    std::string appFolder;
    RunJournal::Run run = RunJournal::Run::Setup;
    std::vector<JournalStep> steps;  // a step cut short by the end of the run is left out
};

// The journal of saver's unfinished run, or nothing.
std::optional<UnfinishedRun> ReadUnfinishedRun(const std::string& saver);
// The savers that have a journal.
std::vector<std::string> SaversWithJournals();
// Removes the journal of saver's run once it is undone or finished.
void RemoveJournal(const std::string& saver);

}  // namespace setup
