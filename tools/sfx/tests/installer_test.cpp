#include "platform/files/zip_archive.h"
#include "platform/runtime/process.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/screenshot.h"
#include "tests/support/temp_folder.h"
#include "tools/setup/folder_window.h"
#include "tools/sfx/installer_run.h"
#include "tools/sfx/tests/installer_fixture.h"
#include "wizard/core/zip_packaging.h"
#include "wizard/core/zip_packer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using sfx_test::Installer;
using sfx_test::kRecordingSetup;

TEST_F(Installer, RunsTheSetupOnceFromAPrivateFolderThatIsGoneAfterwards) {
    const std::string installer = Build();
    // Other tools read the installer as a zip file with the stub in front.
    std::string error;
    ASSERT_TRUE(platform::ZipReader::Open(installer, error)) << error;
    EXPECT_EQ(Run(installer), 7);
    EXPECT_NE(output.find("This program will install \nSea"), std::string::npos) << output;
    ASSERT_TRUE(SetupRan());
    std::ifstream record(temp.File("record"));
    std::string program, count, folder, line;
    std::getline(record, program);
    std::getline(record, count);
    std::getline(record, folder);
    std::vector<std::string> files;
    while (std::getline(record, line)) files.push_back(line);
    const std::string cache = home + "/.cache/";
    EXPECT_EQ(program, folder + "/setup.exe");
    EXPECT_EQ(count, "0");  // an argument vector of its own name alone
    EXPECT_EQ(folder.rfind(cache + "installer-", 0), 0u) << folder;
    EXPECT_EQ(files, (std::vector<std::string>{"setup.exe", "setup.lst", "sunset.jpg"}));
    struct stat info {};
    EXPECT_EQ(::stat(folder.c_str(), &info), -1);  // removed
    EXPECT_TRUE(fs::is_empty(cache));
}

TEST_F(Installer, StoppedWhilePackingLeavesTheOldInstallerAndNoPartFile) {
    temp.Write("out/glowmar.exe", "the installer of yesterday");
    testsupport::MessageBoxRecorder messages;
    wizard::ZipPacker packer;
    int entries = 0;
    packer.SetBeforeEachEntry([&] { return ++entries < 2; });
    const wizard::ZipFolderSettings settings{project, 0, temp.File("wizard/"), false, kImagesFolder};
    EXPECT_FALSE(wizard::ZipFolder(packer, settings, package + "/", "*.*", out, "glowmar", SFX_STUB, wizard::kSelfExtractor));
    EXPECT_EQ(entries, 2);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("the packing was stopped"), std::string::npos) << messages.Texts()[0];
    std::ifstream old(out + "glowmar.exe");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "the installer of yesterday");
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(out), fs::directory_iterator()).size(), 1u);
}

TEST_F(Installer, ADamagedOrTruncatedInstallerRunsNothing) {
    const std::string installer = Build();
    std::ifstream in(installer, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t picture = bytes.find(std::string(100, 'j'));
    ASSERT_NE(picture, std::string::npos);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string flipped = bytes;
    flipped[picture + 10] = 'k';
    const Case cases[] = {{"truncated", bytes.substr(0, bytes.size() - 100)},
                          {"half the archive", bytes.substr(0, (fs::file_size(SFX_STUB) + bytes.size()) / 2)},
                          {"a byte changed", flipped}};
    for (const Case& c : cases) {
        const std::string damaged = temp.File("damaged.exe");
        temp.Write("damaged.exe", c.bytes);
        ::chmod(damaged.c_str(), 0755);
        EXPECT_EQ(Run(damaged), sfx::kDamaged) << c.name;
        EXPECT_NE(output.find("This installer is damaged"), std::string::npos) << c.name << output;
        EXPECT_FALSE(SetupRan()) << c.name;
    }
}

TEST_F(Installer, CancelAtTheIntroRunsNothing) {
    EXPECT_EQ(Run(Build(), "n\n"), sfx::kCancelled);
    EXPECT_FALSE(SetupRan());
    EXPECT_FALSE(fs::exists(home + "/.cache") && !fs::is_empty(home + "/.cache"));
}

TEST_F(Installer, OtherToolsReadTheInstallerAsAZipFile) {
    const std::string installer = Build();
    const platform::ProcessResult unzip = platform::RunProcess({"unzip", "-t", installer}, {}, std::chrono::seconds(60));
    EXPECT_EQ(unzip.status, 0) << unzip.output;
    const platform::ProcessResult python = platform::RunProcess({"python3", "-m", "zipfile", "-t", installer}, {}, std::chrono::seconds(60));
    EXPECT_EQ(python.status, 0) << python.output;
}

TEST_F(Installer, HostileEntriesAreRefusedAndNothingRuns) {
    // The stub with an archive that Python appends, holding a setup and the hostile entry.
    const std::string script =
        "import shutil, struct, sys, zipfile\n"
        "stub, out, setup = sys.argv[1:4]\n"
        "shutil.copy(stub, out)\n"
        "with zipfile.ZipFile(out, 'a') as z:\n"
        "    z.writestr('.installer', 'ExtractionFolder=%t/%r\\nProgramToRun=%d/setup.exe\\nText3=x\\n')\n"
        "    z.writestr('setup.exe', open(setup).read())\n"
        "    exec(sys.argv[4])\n"
        "data = bytearray(open(out, 'rb').read())\n"
        "if len(sys.argv) > 5: struct.pack_into('<I', data, data.rfind(b'PK\\x01\\x02') + 24, 2000000000)\n"
        "open(out, 'wb').write(data)\n";
    const std::string outside = temp.File("x");
    struct Case {
        const char* name;
        std::string entry;
        bool oversized;
    };
    const Case cases[] = {
        {"parent folder", "z.writestr('../x', 'escaped')", false},
        {"absolute name", "z.writestr(zipfile.ZipInfo('" + outside + "'), 'escaped')", false},
        {"link", "i = zipfile.ZipInfo('link'); i.create_system = 3; i.external_attr = 0o120777 << 16; z.writestr(i, '/etc')",
         false},
        {"over-sized entry", "z.writestr(zipfile.ZipInfo('big.jpg'), 'x' * 100)", true},
    };
    for (const Case& c : cases) {
        const std::string installer = temp.File("hostile.exe");
        std::vector<std::string> argv{"python3", "-c", script, SFX_STUB, installer, package + "/setup.exe", c.entry};
        if (c.oversized) argv.push_back("patch");
        const platform::ProcessResult made = platform::RunProcess(argv, {}, std::chrono::seconds(60));
        ASSERT_EQ(made.status, 0) << made.output;
        ::chmod(installer.c_str(), 0755);
        EXPECT_EQ(Run(installer), sfx::kDamaged) << c.name;
        EXPECT_NE(output.find("This installer is damaged"), std::string::npos) << c.name << output;
        EXPECT_FALSE(SetupRan()) << c.name;
        EXPECT_FALSE(fs::exists(outside)) << c.name;
        EXPECT_TRUE(CacheIsEmpty()) << c.name;
    }
}

TEST_F(Installer, ImagesOnlyCopiesThePicturesIntoTheChosenFolderAndRunsNothing) {
    const std::string installer = Build(-1);
    const std::string standard = home + "/.local/share/savers/Screen Saver Name";
    const std::string other = home + "/pictures";
    fs::create_directories(other);
    struct Case {
        const char* name;
        std::string answers;  // intro, folder, creating it; again after a no
        std::string folder;
    };
    const Case cases[] = {
        {"the default folder, made after asking", "y\n\ny\n", standard},
        {"no to making it, then another folder", "y\n\nn\n" + other + "\n", other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(installer, c.answers.c_str()), 0) << c.name << output;
        EXPECT_NE(output.find("This program will copy Screen Saver Image files to your hard drive."), std::string::npos);
        EXPECT_NE(output.find("Select the folder where you want to extract the files to.\n  " + std::string(kImagesFolder)),
                  std::string::npos) << output;
        EXPECT_NE(output.find("Folder '" + standard + "' does not exist. Do you want to create it?"), std::string::npos)
            << output;
        EXPECT_TRUE(fs::is_regular_file(c.folder + "/sunset.jpg")) << c.name;
        EXPECT_EQ(fs::file_size(c.folder + "/sunset.jpg"), 5000u);
        EXPECT_FALSE(SetupRan()) << c.name;
        EXPECT_TRUE(CacheIsEmpty()) << c.name;
        if (c.folder != standard) {
            EXPECT_FALSE(fs::exists(standard)) << "a no leaves the folder unmade";
        }
        fs::remove_all(standard);
    }
    EXPECT_EQ(Run(installer, "y\n"), sfx::kCancelled) << "no answer to the folder question cancels";

    // A saver's folder that holds the picture under another case gets it in place of that file.
    fs::remove_all(other);
    temp.Write("home/pictures/Sunset.JPG", "an older picture");
    EXPECT_EQ(Run(installer, "y\n" + other + "\ny\n"), 0) << output;
    EXPECT_FALSE(fs::exists(other + "/sunset.jpg")) << "one picture, not two";
    EXPECT_EQ(fs::file_size(other + "/Sunset.JPG"), 5000u);
}

TEST_F(Installer, ImagesOnlyAsksForTheFolderInItsWindowWithTheDefaultFolder) {
    const std::string installer = Build(-1);
    const std::string chosen = home + "/pictures";
    fs::create_directories(chosen);
    testsupport::MessageBoxRecorder boxes(platform::MessageResult::Yes);
    std::ostringstream said, failures;
    const std::unique_ptr<setup::UserDialog> windows = setup::WindowDialog(said, failures);
    std::string title, prompt, folder, button;
    bool pictured = false;
    // The window waits modally: it is looked at and answered from the event loop.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* window = qobject_cast<setup::FolderWindow*>(QApplication::activeModalWidget());
        if (!window) return;
        answer.stop();
        title = window->windowTitle().toStdString();
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (!label->text().isEmpty()) prompt += label->text().toStdString();
        folder = window->Folder();
        button = window->InstallButton()->text().toStdString();
        pictured = test_support::SaveScreenshot(*window, "sfx_images_only_folder_window");
        window->FolderText()->setText(QString::fromStdString(chosen));
        window->InstallButton()->click();
    });
    answer.start(10);
    EXPECT_EQ(sfx::RunInstaller(installer, *windows), 0) << failures.str();
    EXPECT_EQ(title, "Extracting Files.");
    EXPECT_EQ(prompt, "Select the folder where you want to extract the files to.");
    EXPECT_EQ(folder, kImagesFolder);
    EXPECT_EQ(button, "&Extract");
    EXPECT_TRUE(pictured);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"This program will copy Screen Saver Image files to your hard drive."});
    EXPECT_EQ(temp.Read("home/pictures/sunset.jpg"), std::string(5000, 'j'));
    EXPECT_FALSE(SetupRan());
}

TEST_F(Installer, OnlyAProgramThatThisRunExtractedIsRun) {
    temp.Write("home/bin/cleanup.sh", "#!/bin/sh\ntouch \"$HOME/cleaned\"\n");
    ::chmod((home + "/bin/cleanup.sh").c_str(), 0755);
    for (const char* settings : {"ProgramToRun=%d/../../bin/true\n", "ProgramToRun=%d/cleanup.sh\n",
                                 "ProgramToRun=%d/../../home/bin/cleanup.sh\n",
                                 "ExtractionFolder=~/bin\nProgramToRun=%d/cleanup.sh\n"}) {
        const std::string installer =
            Make("outside.exe", settings + std::string("Text3=x\n"), {{"setup.exe", kRecordingSetup}, {"sea.jpg", "sea"}});
        EXPECT_EQ(Run(installer, "y\n\n"), sfx::kDamaged) << settings << output;
        EXPECT_FALSE(SetupRan()) << settings;
        EXPECT_FALSE(fs::exists(home + "/cleaned")) << settings;
        EXPECT_TRUE(CacheIsEmpty()) << settings;
    }
}

TEST_F(Installer, ASettingsEntryNoRealPackageHasIsRefusedUnread) {
    const std::string settings = "Text3=x\nProgramToRun=%d/setup.exe\nPadding=" + std::string(2 << 20, 'p') + "\n";
    EXPECT_EQ(Run(Make("big.exe", settings, {{"setup.exe", kRecordingSetup}})), sfx::kDamaged);
    EXPECT_NE(output.find("This installer is damaged and cannot be used: the entry \".installer\" is larger than"),
              std::string::npos) << output;
    EXPECT_FALSE(SetupRan());
}

TEST_F(Installer, TooLittleRoomIsOneMessageWithTheBytesNeededAndFree) {
    environment.insert("FOLDER_QUOTAS", QString::fromStdString("3000:" + home + "/.cache"));
    EXPECT_EQ(Run(Build()), sfx::kNotExtracted);
    const std::size_t needed = 5000 + std::string(kRecordingSetup).size() + std::string("[setup]\r\nTitle=Sea\r\n").size();
    const std::string folder = "not enough free space in " + home + "/.cache/installer-";
    const std::size_t at = output.find(folder);
    ASSERT_NE(at, std::string::npos) << output;
    // The quota holds the marker of the run's private folder too: its kind, pid and end line.
    const std::string pid = output.substr(at + folder.size(), output.find('-', at + folder.size()) - at - folder.size());
    const std::size_t free = 3000 - std::string("installer run 1\n" + pid + "\nend\n").size();
    EXPECT_NE(output.find(": " + std::to_string(needed) + " bytes are needed, " + std::to_string(free) + " bytes are free"),
              std::string::npos) << output;
    EXPECT_FALSE(SetupRan());
    EXPECT_TRUE(CacheIsEmpty());
}

TEST_F(Installer, AStopSignalDuringTheSetupEndsItAndRemovesThePrivateFolder) {
    temp.Write("package/setup.exe", "#!/bin/sh\necho $$ > \"$SETUP_RECORD.pid\"\nmv \"$SETUP_RECORD.pid\" \"$SETUP_RECORD\"\nexec sleep 60\n");
    const std::string installer = Build();
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        fs::remove(temp.File("record"));
        QProcess process;
        Start(process, installer);
        process.write("y\n");
        process.closeWriteChannel();
        while (!SetupRan() && process.state() == QProcess::Running) process.waitForFinished(20);
        ASSERT_TRUE(SetupRan()) << signal;
        const pid_t setup = std::stoi(temp.Read("record"));
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), sfx::kCancelled) << signal;
        EXPECT_EQ(::kill(setup, 0), -1) << "the setup ended with it";
        EXPECT_TRUE(CacheIsEmpty()) << signal;
    }
}

TEST_F(Installer, AtStartOnlyThePrivateFoldersThatKilledRunsLeftAreRemoved) {
    // A run killed while its setup runs leaves its private folder.
    temp.Write("package/setup.exe", "#!/bin/sh\necho $$ > \"$SETUP_RECORD.pid\"\nmv \"$SETUP_RECORD.pid\" \"$SETUP_RECORD\"\nexec sleep 60\n");
    const std::string installer = Build();
    QProcess killed;
    Start(killed, installer);
    killed.write("y\n");
    killed.closeWriteChannel();
    while (!SetupRan() && killed.state() == QProcess::Running) killed.waitForFinished(20);
    ASSERT_TRUE(SetupRan());
    ::kill(static_cast<pid_t>(killed.processId()), SIGKILL);
    ASSERT_TRUE(killed.waitForFinished(30000));
    ::kill(std::stoi(temp.Read("record")), SIGKILL);
    const std::string cache = home + "/.cache/";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(cache)) left.push_back(entry.path().filename().string());
    ASSERT_FALSE(left.empty());

    // Other programs' folders named as ours: with no marker, with another's marker, and a link.
    std::optional<platform::ChildProcess> ended = platform::StartProcess({"true"});
    ASSERT_TRUE(ended);
    const std::string gone = std::to_string(ended->Pid());
    ended->Wait();
    const std::string unmarked = "installer-" + gone + "-abcdef";
    const std::string marked = "installer-" + gone + "-abcdefgh";
    const std::string link = "installer-" + gone + "-linkabcd";
    temp.Write("home/.cache/" + unmarked + "/file", "x");
    temp.Write("home/.cache/" + marked + "/file", "x");
    temp.Write("home/.cache/" + marked + ".run", "another program's list\n");
    temp.Write("elsewhere/kept", "x");
    fs::create_directory_symlink(temp.File("elsewhere"), cache + link);
    temp.Write("home/.cache/" + link + ".run", "installer run 1\n" + gone + "\nend\n");
    EXPECT_EQ(Run(installer, "n\n"), sfx::kCancelled);
    for (const std::string& name : left) EXPECT_FALSE(fs::exists(cache + name)) << name;
    EXPECT_TRUE(fs::exists(cache + unmarked + "/file"));
    EXPECT_TRUE(fs::exists(cache + marked + "/file"));
    EXPECT_TRUE(fs::is_symlink(cache + link));
    EXPECT_TRUE(fs::exists(temp.File("elsewhere/kept")));
}

TEST_F(Installer, TheIntroShowsTheSaversNameAsItStands) {
    project.SaverName = "Sea & Sky";
    EXPECT_EQ(Run(Build(), "n\n"), sfx::kCancelled);
    EXPECT_NE(output.find("This program will install \nSea & Sky ["), std::string::npos) << output;
}

}  // namespace
