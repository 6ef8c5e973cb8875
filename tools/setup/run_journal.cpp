/*
 * Keeps the on-disk journal of one run. The first line is "setup-journal", the run, the saver and
 * appFolder. Each step follows as one line of six tab-separated escaped fields, kind first. Begin
 * truncates the file, writes the head and flushes both file and folder. Note appends one line per
 * step and keeps the step in memory. Close deletes the file, and the destructor only closes it,
 * leaving it for recovery. ReadUnfinishedRun parses a left journal back, SaversWithJournals finds
 * them, and RemoveJournal deletes one.
 */
#include "tools/setup/run_journal.h"

#include "platform/files/folder_listing.h"
#include "platform/files/whole_file.h"
#include "tools/setup/install_record.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

namespace {

namespace fs = std::filesystem;

constexpr const char* kJournalExtension = ".journal";
constexpr const char* kHead = "setup-journal";
// Indexed by the Kind value, so the order must match JournalStep::Kind.
constexpr std::array<const char*, 8> kKindNames = {"folder", "staging", "backup", "keep", "place", "screensaver", "wallpaper", "commit"};

// For saver "Aqua" the path is InstallRecordFolder() + "/Aqua.journal".
std::string JournalPath(const std::string& saver) { return InstallRecordFolder() + "/" + saver + kJournalExtension; }

// Fields are separated by tabs and lines by line feeds, so both are escaped within a field.
std::string Escaped(const std::string& field) {
    std::string text;
    for (const char c : field) {
        // The backslash is doubled first, so a real backslash followed by t stays distinct from an
        // escaped tab.
        if (c == '\\') text += "\\\\";
        else if (c == '\t') text += "\\t";
        else if (c == '\n') text += "\\n";
        else text += c;
    }
    return text;
}

// Splits at real tabs and undoes Escaped. The line "a<TAB>b\tc", with a backslash-t, gives "a" and
// "b<TAB>c". Other escaped characters stand for themselves, and a lone trailing backslash is kept.
// An empty line is one empty field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\t') fields.emplace_back();
        else if (line[i] != '\\' || i + 1 == line.size()) fields.back() += line[i];
        else {
            const char next = line[++i];
            fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        }
    }
    return fields;
}

// The trailing line feed marks a step as written whole; a reader ignores a last line without it.
std::string StepLine(const JournalStep& step) {
    return std::string(kKindNames[static_cast<std::size_t>(step.kind)]) + "\t" + Escaped(step.target) + "\t" + Escaped(step.aside) +
           "\t" + Escaped(step.owner) + "\t" + Escaped(step.content) + "\t" + Escaped(step.more) + "\n";
}

// A line without exactly six fields, or with an unknown kind, yields nothing and is skipped by the
// reader.
std::optional<JournalStep> ParseStep(const std::string& line) {
    const std::vector<std::string> fields = Fields(line);
    if (fields.size() != 6) return std::nullopt;
    for (std::size_t kind = 0; kind < kKindNames.size(); ++kind)
        if (fields[0] == kKindNames[kind])
            return JournalStep{static_cast<JournalStep::Kind>(kind), fields[1], fields[2], fields[3], fields[4], fields[5]};
    return std::nullopt;
}

// The reader takes any head word other than "removal" as a setup.
const char* RunName(RunJournal::Run run) { return run == RunJournal::Run::Setup ? "setup" : "removal"; }

// Continues after partial writes and retries on EINTR. A write of zero bytes counts as failure, so
// the loop cannot spin.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Syncs the folder so that a new or removed journal name outlives a crash.
bool SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    return synced;
}

}  // namespace

std::optional<RunJournal> RunJournal::Begin(const std::string& saver, const std::string& appFolder, Run run, std::string& error) {
    std::error_code failure;
    // A failure here is not reported itself; open below then fails and Begin reports that.
    fs::create_directories(InstallRecordFolder(), failure);
    const std::string path = JournalPath(saver);
    // A journal of an earlier run is recovered before a new run begins, so one still here is torn.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The journal object is made even when open failed, so the error path can use Close, which
    // also unlinks a file that was opened.
    RunJournal journal(fd, path);
    const std::string head = std::string(kHead) + "\t" + RunName(run) + "\t" + Escaped(saver) + "\t" + Escaped(appFolder) + "\n";
    // The head must reach the disk, and the folder must hold its name, before any step is noted.
    if (fd < 0 || !WriteAll(fd, head) || fdatasync(fd) != 0 || !SyncFolder(InstallRecordFolder())) {
        error = "cannot write the journal " + path;
        if (fd >= 0) journal.Close();
        return std::nullopt;
    }
    return journal;
}

// The moved-from journal gets fd -1, so its destructor closes nothing.
RunJournal::RunJournal(RunJournal&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)), steps_(std::move(other.steps_)) {
    other.fd_ = -1;
}

RunJournal::~RunJournal() {
    if (fd_ >= 0) close(fd_);
}

// steps_ grows only after the line was written. Without flush, the line may still sit in the page
// cache.
bool RunJournal::Note(const JournalStep& step, bool flush) {
    if (fd_ < 0 || !WriteAll(fd_, StepLine(step)) || (flush && fdatasync(fd_) != 0)) return false;
    steps_.push_back(step);
    return true;
}

void RunJournal::Close() {
    if (fd_ < 0) return;
    close(fd_);
    fd_ = -1;
    // The file is unlinked only on Close, never in the destructor, so a run that ends abruptly
    // leaves its journal behind.
    unlink(path_.c_str());
}

std::optional<UnfinishedRun> ReadUnfinishedRun(const std::string& saver) {
    const platform::WholeFile file = platform::ReadWholeFile(JournalPath(saver));
    if (file.state != platform::WholeFile::State::Read) return std::nullopt;
    UnfinishedRun unfinished;
    unfinished.saver = saver;
    std::size_t start = 0;
    // Only lines ended by a line feed are taken, so a step torn by the end of the run is left out.
    for (std::size_t end; (end = file.bytes.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = file.bytes.substr(start, end - start);
        if (start == 0) {
            const std::vector<std::string> head = Fields(line);
            // A head of another form, or one naming another saver, makes the whole journal count
            // as none.
            if (head.size() != 4 || head[0] != kHead || head[2] != saver) return std::nullopt;
            unfinished.run = head[1] == RunName(RunJournal::Run::Removal) ? RunJournal::Run::Removal : RunJournal::Run::Setup;
            unfinished.appFolder = head[3];
        } else if (std::optional<JournalStep> step = ParseStep(line)) {
            unfinished.steps.push_back(std::move(*step));
        }
    }
    // A journal whose head was never written completely announces nothing.
    if (start == 0) return UnfinishedRun{saver, {}, RunJournal::Run::Setup, {}};
    return unfinished;
}

std::vector<std::string> SaversWithJournals() {
    std::vector<std::string> savers;
    // A missing or unlistable folder gives no savers.
    for (const std::string& name : platform::ListNormalFiles(InstallRecordFolder()).value_or(std::vector<std::string>{}))
        if (name.ends_with(kJournalExtension) && name.size() > std::string_view(kJournalExtension).size())
            savers.push_back(name.substr(0, name.size() - std::string_view(kJournalExtension).size()));
    return savers;
}

void RemoveJournal(const std::string& saver) {
    unlink(JournalPath(saver).c_str());
    // Both results are ignored; a journal that stays is found again by the next run.
    SyncFolder(InstallRecordFolder());
}

}  // namespace setup
