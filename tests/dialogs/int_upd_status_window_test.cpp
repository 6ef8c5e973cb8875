/*
 * Tests of the window that runs a web update. Opening it starts the download program from the
 * Windows folder with the address and the image folder, holding a marker file hold.dat there. The
 * run ends when the marker is gone, when Cancel is pressed, or when the wait limit runs out; the
 * window then closes, UpdateRunning returns to 0, and a frequency of 2 stores the update's date.
 * Most tests install a small shell script in place of the program that records how it was started.
 * The last two copy in the built program and serve files from a local web server. Time advances
 * only on the fixture's scheduler, while the child process runs in real time, so tests wait for
 * its effects with WaitUntil.
 */
#include "saver/dialogs/int_upd_status_window.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_label.h"
#include "tests/dialogs/web_update_fixture.h"
#include "tests/support/engine_run.h"
#include "tests/support/screenshot.h"
#include "tools/vexorin/tests/local_web_server.h"

#include <QPainter>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// What the fake download program does after it has written down how it was started.
enum class Program { Sleeps, Finishes, Missing };

class IntUpdStatusWindow : public testsupport::WebUpdateFixture {
protected:
    // A vexorin.exe in the Windows folder that writes its arguments, working folder and process id,
    // one a line, to started.txt; then it sleeps, or deletes the marker and ends, as the real one does.
    void InstallProgram(Program program) {
        // Installing nothing makes the start fail.
        if (program == Program::Missing) return;
        const std::string log = temp.File("started.txt");
        // Sleeps execs a long sleep, so the recorded process id stays that of the running program.
        // Finishes deletes hold.dat from its third argument, the image folder, which ends the run
        // the same way the real program does.
        const std::string then = program == Program::Sleeps ? "exec sleep 600\n" : "rm -f \"${3}hold.dat\"\n";
        // Writes to a .part file and renames it, so StartedWith never reads a half-written log.
        temp.Write("windows/vexorin.exe", "#!/bin/sh\n{ printf '%s\\n' \"$@\"; pwd; echo $$; } > '" + log + ".part'\nmv '" + log +
                                              ".part' '" + log + "'\n" + then);
        // Marks the script executable for its owner.
        fs::permissions(temp.File("windows/vexorin.exe"), fs::perms::owner_all);
    }

    dialogs::IntUpdStatus* Open() {
        UpdateRunning = -1;  // as the opener sets it
        return state.intUpdStatus.Show(context);
    }

    // The program's lines once it has written them: arguments, working folder, process id.
    std::vector<std::string> StartedWith() {
        // Waits in real time for the child process. A started program gives five lines: three
        // arguments, the working folder, and the process id at index 4.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return fs::exists(temp.File("started.txt")); }));
        std::istringstream lines(temp.Read("started.txt"));
        std::vector<std::string> result;
        for (std::string line; std::getline(lines, line);) result.push_back(line);
        return result;
    }

    // Signal 0 only tests whether the process exists; ESRCH means no process has that id.
    static bool ProcessGone(const std::string& pid) { return kill(std::stoi(pid), 0) == -1 && errno == ESRCH; }

    std::string Marker() const { return saver.settings.ImageDir + "hold.dat"; }

    // One run with the built download program, to its end once the marker has gone.
    void RunTheRealProgram() {
        Open();
        // 5ms of scheduler time lets the start event run.
        scheduler.RunFor(5ms);
        // The real program may take a while, so up to 60 seconds of real time are allowed for it
        // to remove the marker.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !fs::exists(Marker()); }, 60s));
        // One more second of scheduler time lets the once-a-second marker check notice the marker
        // is gone and end the run.
        scheduler.RunFor(1000ms);
        DeleteUnloaded();
        EXPECT_TRUE(Ended());
    }
    // Ended means both that the window slot is empty and that UpdateRunning is back to 0.
    bool Ended() const { return state.intUpdStatus.Get() == nullptr && UpdateRunning == 0; }
};

// An address holding ? and & and a folder holding a blank must each reach the program as a single
// argument, unchanged. With HideUpdateUrl set to 1, the label shows a placeholder instead of the
// address.
TEST_F(IntUpdStatusWindow, TheProgramGetsTheRealAddressAndTheFolderWholeFromTheHomeFolder) {
    saver.settings.ImageDir = temp.File("my pictures") + "/";
    saver.settings.IntUpdateLoc = "https://example.org/pics/?set=a&b";
    fs::create_directories(saver.settings.ImageDir);
    InstallProgram(Program::Sleeps);
    struct Case {
        std::int16_t hide;
        QString shown;
    };
    for (const Case& c : {Case{0, "https://example.org/pics/?set=a&b"}, Case{1, "http://...."}}) {
        SCOPED_TRACE(c.hide);
        saver.settings.HideUpdateUrl = c.hide;
        fs::remove(temp.File("started.txt"));
        // A marker left from an earlier run, with content the test later checks is still there.
        temp.Write("my pictures/hold.dat", "left over");
        dialogs::IntUpdStatus* window = Open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), " Updating files...");
        EXPECT_EQ(window->size(), QSize(318, 140));
        EXPECT_EQ(window->Label2->text(), c.shown);
        // Checks the label is centred within a pixel: 2x + width − 318 is twice the offset of its
        // centre from the window's centre. For example, a label 200 wide at x = 59 gives 118 + 200
        // − 318 = 0.
        EXPECT_LE(std::abs(2 * window->Label2->x() + window->Label2->width() - 318), 1);
        if (c.hide == 0) {
            EXPECT_TRUE(test_support::SaveScreenshot(*window, "int_upd_status"));
        }

        scheduler.RunFor(5ms);
        const std::vector<std::string> started = StartedWith();
        ASSERT_EQ(started.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(started.begin(), started.begin() + 4),
                  (std::vector<std::string>{"wEBxFER", "https://example.org/pics/?set=a&b", temp.File("my pictures") + "/",
                                            temp.File("home")}));
        EXPECT_EQ(temp.Read("my pictures/hold.dat"), "left over") << "an earlier marker stays as it was";
        // The run stays active while the sleeping program runs.
        EXPECT_EQ(UpdateRunning, -1);
        window->Unload();
        DeleteUnloaded();
    }
}

// After 30 seconds the program is still alive. Cancel is expected to end it, remove the marker and
// store no date, even at frequency 2.
TEST_F(IntUpdStatusWindow, CancelEndsTheProgramAndTakesTheMarkerAway) {
    saver.settings.IntUpdateFreq = 2;
    InstallProgram(Program::Sleeps);
    dialogs::IntUpdStatus* window = Open();
    scheduler.RunFor(5ms);
    const std::vector<std::string> started = StartedWith();
    ASSERT_EQ(started.size(), 5u);
    EXPECT_TRUE(fs::exists(Marker()));
    scheduler.RunFor(30s);
    EXPECT_FALSE(ProcessGone(started[4]));

    QTest::mouseClick(window->CancelBtn, Qt::LeftButton);
    DeleteUnloaded();
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(ProcessGone(started[4]));
    EXPECT_FALSE(fs::exists(Marker()));
    EXPECT_EQ(StoredKey("IntUpdateDate"), "");
}

// Frequencies 1 and 2 are tried with a program that deletes the marker; only 2 stores the day.
TEST_F(IntUpdStatusWindow, TheRunEndsWhenTheProgramDeletesTheMarkerAndRecordsTheDayOnlyDaily) {
    for (const std::int16_t frequency : {1, 2}) {
        SCOPED_TRACE(frequency);
        saver.settings.IntUpdateFreq = frequency;
        fs::remove(temp.File("started.txt"));
        InstallProgram(Program::Finishes);
        Open();
        scheduler.RunFor(5ms);
        ASSERT_EQ(StartedWith().size(), 5u);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !fs::exists(Marker()); }));
        // The marker is already gone, yet the run has not ended, because the check has not run in
        // the scheduler's time.
        EXPECT_EQ(UpdateRunning, -1) << "the marker is looked at once a second";
        scheduler.RunFor(1000ms);
        DeleteUnloaded();
        EXPECT_TRUE(Ended());
        EXPECT_EQ(StoredKey("IntUpdateDate"), frequency == 2 ? "01-02-2026" : "");
    }
}

// The limit is IntUpdWait minutes, with 0 treated as one minute: 2 gives 120s and 0 gives 60s. For
// 2, the steps 5ms + 119994ms leave the window open, and the final 1ms reaches exactly 120000ms,
// which ends it.
TEST_F(IntUpdStatusWindow, TheTimeLimitEndsTheRunOnItsLastMinuteTick) {
    saver.settings.IntUpdateFreq = 2;
    struct Case {
        std::int16_t wait;
        Program program;
        std::chrono::milliseconds limit;
    };
    for (const Case& c : {Case{2, Program::Sleeps, 120s}, Case{0, Program::Sleeps, 60s}}) {
        SCOPED_TRACE(c.wait);
        saver.settings.IntUpdWait = c.wait;
        // Removes the script from the previous pass before installing again.
        fs::remove(temp.File("windows/vexorin.exe"));
        fs::remove(temp.File("started.txt"));
        InstallProgram(c.program);
        const auto start = scheduler.Now();
        Open();
        scheduler.RunFor(5ms);
        std::string pid;
        // Records the pid so the test can check the limit also killed the program.
        if (c.program == Program::Sleeps) pid = StartedWith().at(4);
        scheduler.RunFor(c.limit - 5ms - 1ms);
        EXPECT_EQ(UpdateRunning, -1);
        ASSERT_NE(state.intUpdStatus.Get(), nullptr);
        scheduler.RunFor(1ms);
        DeleteUnloaded();
        EXPECT_TRUE(Ended());
        EXPECT_EQ(scheduler.Now() - start, c.limit);
        if (!pid.empty()) {
            EXPECT_TRUE(ProcessGone(pid));
        }
        EXPECT_FALSE(fs::exists(Marker()));
        EXPECT_EQ(StoredKey("IntUpdateDate"), "");
    }
}

// Three ways the start can fail: no file, a file that is not executable, and a folder in its
// place. Each is expected to end the run in the same step, print one stderr line naming the
// program, and leave no marker and no date.
TEST_F(IntUpdStatusWindow, AProgramThatCannotStartEndsTheWaitAtOnceWithOneLine) {
    saver.settings.IntUpdateFreq = 2;
    struct Case {
        const char* what;
        std::function<void()> install;
    };
    const std::string program = temp.File("windows/vexorin.exe");
    const Case cases[] = {
        {"missing", [] {}},
        {"not executable", [&] { temp.Write("windows/vexorin.exe", "#!/bin/sh\n"); }},
        {"a folder", [&] { fs::create_directories(program); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all also clears the folder left by an earlier pass.
        fs::remove_all(program);
        c.install();
        Open();
        testing::internal::CaptureStderr();  // after the toolkit's own notes on showing the window
        scheduler.RunFor(5ms);
        const std::string errors = testing::internal::GetCapturedStderr();
        DeleteUnloaded();
        EXPECT_TRUE(Ended());
        EXPECT_EQ(errors, std::string(program_invocation_short_name) + ": cannot start the download program " + program + "; no web update\n");
        EXPECT_FALSE(fs::exists(Marker()));
        EXPECT_EQ(StoredKey("IntUpdateDate"), "");
    }
}

// Five reasons the program never starts: an old system, no address, a bare scheme, a non-web
// scheme, and a missing image folder where the marker cannot be made. In each case the window
// stays until 100ms, with Timer1 never enabled, and then ends.
TEST_F(IntUpdStatusWindow, NothingToDoEndsAfterATenthOfASecondWithoutTheProgram) {
    InstallProgram(Program::Sleeps);
    struct Case {
        const char* why;
        std::string osVer;
        std::string address;
        std::string imageDir;
    };
    // Saved before the cases, because the last case changes ImageDir and the marker check must
    // look in the real folder.
    const std::string images = saver.settings.ImageDir;
    for (const Case& c : {Case{"old system", "WIN3X", "https://example.org/", images}, Case{"no address", "", "", images},
                          Case{"only the scheme", "", "http://", images}, Case{"not a web address", "", "ftp://example.org/", images},
                          Case{"no marker possible", "", "https://example.org/", temp.File("missing") + "/"}}) {
        SCOPED_TRACE(c.why);
        saver.settings.OsVer = c.osVer;
        saver.settings.IntUpdateLoc = c.address;
        saver.settings.ImageDir = c.imageDir;
        dialogs::IntUpdStatus* window = Open();
        scheduler.RunFor(99ms);
        EXPECT_EQ(UpdateRunning, -1);
        EXPECT_FALSE(window->Timer1.Enabled()) << "the program is never started";
        scheduler.RunFor(1ms);
        DeleteUnloaded();
        EXPECT_TRUE(Ended());
        EXPECT_FALSE(fs::exists(images + "hold.dat"));
    }
    // No pass ran the program, so it never wrote its log.
    EXPECT_FALSE(fs::exists(temp.File("started.txt")));
}

// A show window that counts its paints.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    // Counts each paint and fills black, so a repaint after the run can be detected.
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::black);
    }
};

// With no address the run ends at 100ms. The show window is then expected to gain the stays-on-top
// flag and still be visible and full screen; setting window flags in Qt hides a widget, so both
// are checked. It must also paint again.
TEST_F(IntUpdStatusWindow, TheShowComesOnTopAndRepaintsOnceTheRunEnds) {
    saver.settings.IntUpdateLoc.clear();
    PaintCounter show;
    show.showFullScreen();
    // Lets the first paints happen before the baseline count is taken.
    QCoreApplication::processEvents();
    context.showWindow = &show;
    Open();
    const int paintsBefore = show.paints;
    EXPECT_FALSE(show.windowFlags() & Qt::WindowStaysOnTopHint);
    scheduler.RunFor(100ms);
    DeleteUnloaded();
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(show.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(show.isVisible());
    EXPECT_TRUE(show.isFullScreen());
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        QCoreApplication::processEvents();
        return show.paints > paintsBefore;
    }));
}

// When opened from a settings dialog, the window shows the wait cursor until Cancel restores the
// arrow. The show window gets no flag and is never shown.
TEST_F(IntUpdStatusWindow, FromASettingsDialogTheHourglassShowsAndTheShowIsLeftAlone) {
    saver.settings.IntUpdateLoc.clear();
    state.SettingsDialogOpen = -1;
    QWidget show;
    context.showWindow = &show;
    dialogs::IntUpdStatus* window = Open();
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    scheduler.RunFor(99ms);
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    window->CancelBtn->click();
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor) << "the pointer is back to the default";
    DeleteUnloaded();
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(show.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(show.isVisible());
}

TEST_F(IntUpdStatusWindow, TheRealDownloadProgramBringsThePicturesFromALocalServer) {
    // The content holds a NUL and a CR LF, so it is built with an explicit length of 10 to keep
    // the NUL. The download must copy every byte unchanged.
    const std::string sun = std::string("\xFF\xD8\xFF sun\0\r\n", 10) + std::string(50000, 'S');
    vexorin::LocalWebServer server({{"/pics/imglist.dat", "\"Sun.jpg,c:\\windows\\temp\\glowmar,Sun.jpg," +
                                                              std::to_string(sun.size()) + ",BINARY\"\r\n"},
                                    {"/pics/Sun.jpg", sun}});
    // The program reaches 127.0.0.1 directly, whatever proxy the machine has.
    setenv("no_proxy", "*", 1);
    // Copies the built program in as the Windows folder's download program.
    fs::copy_file(VEXORIN_PROGRAM, temp.File("windows/vexorin.exe"));
    saver.settings.IntUpdateLoc = server.Address("/pics/");
    saver.settings.IntUpdateFreq = 2;
    // A 30-minute limit keeps the time limit from ending the run before the download does.
    saver.settings.IntUpdWait = 30;

    RunTheRealProgram();
    EXPECT_EQ(temp.Read("pictures/Sun.jpg"), sun);
    EXPECT_EQ(StoredKey("IntUpdateDate"), "01-02-2026");
    // The list file is fetched first, then the one file it names.
    EXPECT_EQ(server.RequestedPaths(), (std::vector<std::string>{"/pics/imglist.dat", "/pics/Sun.jpg"}));
}

TEST_F(IntUpdStatusWindow, AFailedDownloadStoresNoDateAndAFailureOfAnEarlierRunDoesNotCount) {
    setenv("no_proxy", "*", 1);
    fs::copy_file(VEXORIN_PROGRAM, temp.File("windows/vexorin.exe"));
    saver.settings.IntUpdateFreq = 2;
    saver.settings.IntUpdWait = 30;
    std::string refused;
    {
        vexorin::LocalWebServer closed({});
        refused = closed.Address("/pics/");
    }
    // 3 + 97 = 100 bytes, matching the size given in the list line.
    const std::string sun = "\xFF\xD8\xFF" + std::string(97, 'S');
    const std::map<std::string, std::string> bodies{{"/pics/imglist.dat", "\"Sun.jpg,t,Sun.jpg,100,BINARY\"\r\n"},
                                                    {"/pics/sun.jpg", sun}};
    vexorin::LocalWebServer server(bodies);
    struct Case {
        const char* what;
        std::string address;
        const char* storedDate;
    };
    // The refused run stores no date. The following whole run stores one and leaves no hold.err,
    // so the earlier failure does not count against it.
    for (const Case& c : {Case{"a refused connection", refused, ""}, Case{"a whole update", server.Address("/pics/"), "01-02-2026"}}) {
        SCOPED_TRACE(c.what);
        saver.settings.IntUpdateLoc = c.address;
        RunTheRealProgram();
        EXPECT_EQ(StoredKey("IntUpdateDate"), c.storedDate);
    }
    EXPECT_EQ(temp.Read("pictures/Sun.jpg"), sun);
    EXPECT_FALSE(fs::exists(temp.File("pictures/hold.err")));
}

}  // namespace
