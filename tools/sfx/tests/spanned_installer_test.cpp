// A spanned installer: volumes that fit their disks, joined again by the stub started from the
// first disk, which asks whether to install before it asks for the others.
#include "platform/files/file_volumes.h"
#include "platform/runtime/process.h"
#include "tests/support/disk_drive.h"
#include "tests/support/message_box_recorder.h"
#include "tools/sfx/installer_run.h"
#include "tools/sfx/tests/installer_fixture.h"
#include "wizard/core/zip_packaging.h"
#include "wizard/core/zip_packer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using sfx_test::Installer;

using testsupport::DiskDrive;
using testsupport::ScopedVariable;

// The packer with the test's disk request in place of the message box.
class DiskSwappingPacker : public wizard::ZipPacker {
public:
    // answer_ is kept until the packer installs a disk request, and is then installed in that
    // request's place.
    explicit DiskSwappingPacker(std::function<bool(std::int32_t)> answer) : answer_(std::move(answer)) {}
    // The packer's own callback is dropped and answer_ is installed instead, so every disk request
    // reaches the test with the disk number asked for, and a false return stops the packing.
    void SetDiskRequest(std::function<bool(std::int32_t)>) override { ZipPacker::SetDiskRequest(answer_); }

private:
    std::function<bool(std::int32_t)> answer_;
};

// The installer's questions answered in the test: yes to every question, OK or Cancel to a disk
// request by what onDisk does.
class AnsweringDialog : public setup::UserDialog {
public:
    // Prompt returns whatever onDisk returns, and onDisk may change the inserted disk first; it
    // must be set before any disk request, or calling the empty std::function throws.
    std::function<bool(const std::string&)> onDisk;
    bool yes = true;
    std::vector<std::string> requests;
    // Confirm and Prompt both append here in call order, so a test can check that the intro
    // question comes before any disk request.
    std::vector<std::string> asked;  // questions and requests in turn

    // Every folder question is accepted with the folder left as passed.
    bool AskFolder(const setup::FolderQuestion&, std::string&, const setup::FolderCheck&) override { return true; }
    bool Confirm(const std::string& question) override {
        asked.push_back(question);
        return yes;
    }
    bool Prompt(const std::string& request) override {
        requests.push_back(request);
        asked.push_back(request);
        return onDisk(request);
    }
    // Tell needs no answer; its texts are kept only to print when an expectation fails.
    void Tell(const std::string& text, bool) override { told.push_back(text); }
    std::vector<std::string> told;
};

// The first disk carries the whole stub and the start of the archive.
TEST(ShippedStub, LeavesMostOfAFloppyToThePackage) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's stub carries its instrumentation";
#endif
    // The stub must stay under half of 1440000 bytes, leaving at least half a floppy for the
    // archive.
    EXPECT_LT(fs::file_size(SFX_STUB), 1440000u / 2);
}

class SpannedInstaller : public Installer {
protected:
    // Each disk holds stubBytes + 4000 bytes, so disk 1 takes the whole stub and at most 4000
    // bytes of archive; XDG_CACHE_HOME points into home so CacheIsEmpty can see the stub's private
    // folders, and SETUP_RECORD names the record file the tests read afterwards.
    SpannedInstaller()
        : stubBytes(static_cast<std::int64_t>(fs::file_size(SFX_STUB))),
          drive(temp, stubBytes + 4000),
          cache("XDG_CACHE_HOME", home + "/.cache"),
          record("SETUP_RECORD", temp.File("record")) {
        std::string picture;
        // 9000 bytes that vary with i become the package's sea.jpg; together with the other
        // package files they need a second and a third disk.
        for (int i = 0; i < 9000; ++i) picture += static_cast<char>((i * 2654435761u) >> 13);
        temp.Write("package/sea.jpg", picture);
    }

    // Spans the installer over disks 1, 2 and 3; disk 2 is a used one with room for 3000 bytes.
    bool Span(std::function<bool(std::int32_t)> answer) {
        // notes.txt takes stubBytes + 1000 of disk 2's stubBytes + 4000 bytes, leaving exactly
        // 3000 free, which glowmar.002 is expected to fill.
        fs::create_directories(drive.Disk(2));
        temp.Write("disk2/notes.txt", std::string(static_cast<std::size_t>(stubBytes + 1000), 'n'));
        // Disk 1 is in when packing starts, so the first volume with the stub lands there.
        drive.Insert(1);
        DiskSwappingPacker packer(std::move(answer));
        const wizard::ZipFolderSettings settings{project, 0, temp.File("wizard/"), true, ""};
        // Returns false when packing fails, as it does after a cancelled disk request.
        return wizard::ZipFolder(packer, settings, package + "/", "*.*", "a:/", "glowmar", SFX_STUB, wizard::kSelfExtractor);
    }

    std::int64_t stubBytes;
    DiskDrive drive;
    ScopedVariable cache;
    ScopedVariable record;
    testsupport::MessageBoxRecorder boxes;
};

TEST_F(SpannedInstaller, VolumesFitTheirDisksAWrongDiskIsAskedForAgainAndTheStubJoinsThem) {
    std::vector<std::int32_t> asked;
    // The packer's first request for disk 2 is answered with disk 1 still in; from the second
    // request on, the disk asked for is inserted, and answers stay true for the first nine
    // requests.
    ASSERT_TRUE(Span([&](std::int32_t disk) {
        asked.push_back(disk);
        if (asked.size() > 1) drive.Insert(disk);  // the first request is answered with disk 1 still in
        return asked.size() < 10;
    })) << testing::PrintToString(boxes.Texts());
    // Disk 2 asked for twice shows that a request answered with the wrong disk is repeated.
    EXPECT_EQ(asked, (std::vector<std::int32_t>{2, 2, 3}));
    drive.TakeOut();

    // Each volume within its disk's room; together they are the whole installer, a zip file.
    std::string whole;
    for (int disk = 1; disk <= 3; ++disk) {
        // Names follow glowmar.exe, glowmar.002, glowmar.003; the "00" prefix gives a three-digit
        // suffix only for disks 2 to 9.
        const std::string name = disk == 1 ? "glowmar.exe" : "glowmar.00" + std::to_string(disk);
        const std::string volume = drive.Disk(disk) + "/" + name;
        ASSERT_TRUE(fs::is_regular_file(volume)) << volume;
        std::int64_t used = 0;
        // Every file on the disk counts, notes.txt included, so the volume must fit in the room
        // that was left.
        for (const auto& entry : fs::directory_iterator(drive.Disk(disk))) used += static_cast<std::int64_t>(entry.file_size());
        EXPECT_LE(used, stubBytes + 4000) << disk;
        std::ifstream in(volume, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Stripping each volume's kVolumeTrailerSize-byte trailer and concatenating the rest must
        // give a zip that unzip -t accepts.
        whole += bytes.substr(0, bytes.size() - platform::kVolumeTrailerSize);
    }
    EXPECT_EQ(fs::file_size(drive.Disk(2) + "/glowmar.002"), 3000u);
    temp.Write("joined.exe", whole);
    const platform::ProcessResult unzip = platform::RunProcess({"unzip", "-t", temp.File("joined.exe")}, {}, std::chrono::seconds(60));
    EXPECT_EQ(unzip.status, 0) << unzip.output;

    // Started from disk 1: disk 3 given when disk 2 is asked for is asked for again.
    drive.Insert(1);
    AnsweringDialog dialog;
    // Index min(requests, 3) - 1 gives disk 3 to the first request (wrong), 2 to the second and 3
    // to the third and any later one; requests is never empty here, since Prompt records a request
    // before calling onDisk.
    std::vector<int> inserted{3, 2, 3};
    dialog.onDisk = [&](const std::string&) {
        drive.Insert(inserted[std::min(dialog.requests.size(), inserted.size()) - 1]);
        return dialog.requests.size() < 10;
    };
    // 7 is the exit code that each run in these tests expects once setup has run.
    EXPECT_EQ(sfx::RunInstaller(drive.Path() + "/glowmar.exe", dialog), 7) << testing::PrintToString(dialog.told);
    EXPECT_EQ(dialog.requests,
              (std::vector<std::string>{"Please insert disk #2", "Please insert disk #2", "Please insert disk #3"}));
    ASSERT_TRUE(SetupRan());
    std::ifstream in(temp.File("record"));
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    // From the fourth line on, the record must list exactly these names in this order.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
              (std::vector<std::string>{"sea.jpg", "setup.exe", "setup.lst", "sunset.jpg"}));
    EXPECT_TRUE(CacheIsEmpty());
}

TEST_F(SpannedInstaller, TheStubOfTheFirstDiskRunsFromACopySoThatTheDiskCanBeChanged) {
    int requests = 0;
    ASSERT_TRUE(Span([&](std::int32_t disk) {
        drive.Insert(disk);
        return ++requests < 10;
    }));
    drive.Insert(1);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without display variables the stub is driven through standard input and output, as the
    // writes and reads below assume.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(drive.Path() + "/glowmar.exe"), {});
    ASSERT_TRUE(process.waitForStarted());
    process.write("y\n");  // to the intro, which comes first
    std::string said;
    // For each disk, output is read until its request appears or 30 seconds pass with no output;
    // only then is the disk inserted and the newline sent.
    for (int disk : {2, 3}) {
        const std::string request = "Please insert disk #" + std::to_string(disk);
        while (said.find(request) == std::string::npos && process.waitForReadyRead(30000))
            said += process.readAllStandardOutput().toStdString();
        ASSERT_NE(said.find(request), std::string::npos) << said;
        drive.Insert(disk);
        process.write("\n");
    }
    // Standard input is closed after the last answer, so any further read by the stub sees end of
    // input.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 7) << said << process.readAllStandardError().toStdString();
    ASSERT_TRUE(SetupRan());
    const std::string stub = temp.Read("record.parent");
    // rfind with position 0 tests whether the recorded stub path starts with
    // home/.cache/installer-, that is, setup was started from the copy.
    EXPECT_EQ(stub.rfind(home + "/.cache/installer-", 0), 0u) << stub;
    EXPECT_TRUE(CacheIsEmpty()) << "the copy is gone too";
}

TEST_F(SpannedInstaller, ItsTerminalClosedWhileItAsksForADiskTheStubEndsAndLeavesNoPrivateFolder) {
    ASSERT_TRUE(Span([&](std::int32_t disk) {
        drive.Insert(disk);
        return true;
    }));
    drive.Insert(1);
    QProcess process;
    Start(process, drive.Path() + "/glowmar.exe");
    process.write("y\n");
    std::string said;
    while (said.find("Please insert disk #2") == std::string::npos && process.waitForReadyRead(30000))
        said += process.readAllStandardOutput().toStdString();
    ASSERT_NE(said.find("Please insert disk #2"), std::string::npos) << said;
    // While it waits at the disk request, the stub's copy and the joined data must exist, so the
    // later empty check proves that they were removed.
    ASSERT_FALSE(CacheIsEmpty()) << "the copy and the joined disks are in private folders";
    ::kill(static_cast<pid_t>(process.processId()), SIGHUP);
    ASSERT_TRUE(process.waitForFinished(30000));
    // A normal exit with kCancelled means the stub handled SIGHUP itself instead of being killed
    // by it.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), sfx::kCancelled);
    EXPECT_FALSE(SetupRan());
    EXPECT_TRUE(CacheIsEmpty());
}

TEST_F(SpannedInstaller, TheFirstDiskAsksWhetherToInstallBeforeItAsksForTheOthers) {
    ASSERT_TRUE(Span([&](std::int32_t disk) {
        drive.Insert(disk);
        return true;
    }));
    // The same set is run once refused and once accepted.
    for (bool install : {false, true}) {
        drive.Insert(1);
        AnsweringDialog dialog;
        dialog.yes = install;
        dialog.onDisk = [&](const std::string& request) {
            // The last character of "Please insert disk #N" gives N, which works for disks 1 to 9.
            drive.Insert(request.back() - '0');
            return true;
        };
        EXPECT_EQ(sfx::RunInstaller(drive.Path() + "/glowmar.exe", dialog), install ? 7 : sfx::kCancelled)
            << testing::PrintToString(dialog.told);
        const std::vector<std::string> intro{"This program will install \nSea"};
        const std::vector<std::string> disks{"Please insert disk #2", "Please insert disk #3"};
        std::vector<std::string> expected = intro;
        if (install) expected.insert(expected.end(), disks.begin(), disks.end());
        // When the intro is refused, no disk is asked for at all.
        EXPECT_EQ(dialog.asked, expected);
        EXPECT_EQ(SetupRan(), install);
        EXPECT_TRUE(CacheIsEmpty());
    }
}

TEST_F(SpannedInstaller, CancelAtADiskRequestStopsThePackerAndTheStubCleanly) {
    // A false answer at the packer's first disk request fails the packing with exactly one message
    // box.
    EXPECT_FALSE(Span([&](std::int32_t) { return false; }));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Failed to create a ZIP file; the disk request was cancelled"});

    int requests = 0;
    // This second packing must succeed over the first volume that the cancelled one left on disk
    // 1.
    ASSERT_TRUE(Span([&](std::int32_t disk) {
        drive.Insert(disk);
        return ++requests < 10;
    })) << "disk 1 holds the cancelled set's first volume, which the new one replaces";
    drive.Insert(1);
    AnsweringDialog dialog;
    // Refusing the first disk request ends the join, so only disk 2 is ever asked for.
    dialog.onDisk = [](const std::string&) { return false; };
    EXPECT_EQ(sfx::RunInstaller(drive.Path() + "/glowmar.exe", dialog), sfx::kCancelled);
    EXPECT_EQ(dialog.requests, std::vector<std::string>{"Please insert disk #2"});
    EXPECT_FALSE(SetupRan());
    EXPECT_TRUE(CacheIsEmpty());
}

}  // namespace
