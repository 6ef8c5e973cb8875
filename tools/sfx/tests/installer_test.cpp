#include "platform/files/zip_archive.h"
#include "tests/support/temp_folder.h"
#include "tools/sfx/installer_run.h"
#include "wizard/core/zip_packaging.h"
#include "wizard/core/zip_packer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// A package whose setup only writes down how it was started and fails with status 7.
constexpr const char* kRecordingSetup =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$0\" \"$#\" \"$(pwd)\" > \"$SETUP_RECORD\"\n"
    "ls \"$(dirname \"$0\")\" >> \"$SETUP_RECORD\"\n"
    "exit 7\n";

class Installer : public ::testing::Test {
protected:
    Installer() : package(temp.File("package")), out(temp.File("out/")), home(temp.File("home")) {
        fs::create_directories(package);
        fs::create_directories(out);
        fs::create_directories(home);
        temp.Write("package/setup.exe", kRecordingSetup);
        ::chmod((package + "/setup.exe").c_str(), 0755);
        temp.Write("package/sunset.jpg", std::string(5000, 'j'));
        temp.Write("package/setup.lst", "[setup]\r\nTitle=Sea\r\n");
        project.SaverName = "Sea";
    }

    // The installer made the way the build makes it.
    std::string Build() {
        wizard::ZipPacker packer;
        const wizard::ZipFolderSettings settings{project, 0, temp.File("wizard/"), false, ""};
        EXPECT_TRUE(wizard::ZipFolder(packer, settings, package + "/", "*.*", out, "glowmar", SFX_STUB,
                                      wizard::kSelfExtractor));
        return out + "glowmar.exe";
    }

    // Runs the installer on the terminal (no display), answering the intro with answer.
    int Run(const std::string& installer, const char* answer = "y\n") {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("HOME", QString::fromStdString(home));
        environment.insert("XDG_CACHE_HOME", QString::fromStdString(home + "/.cache"));
        environment.insert("SETUP_RECORD", QString::fromStdString(temp.File("record")));
        process.setProcessEnvironment(environment);
        process.start(QString::fromStdString(installer), {});
        EXPECT_TRUE(process.waitForStarted());
        process.write(answer);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        output = process.readAllStandardOutput().toStdString() + process.readAllStandardError().toStdString();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    bool SetupRan() const { return fs::exists(temp.File("record")); }

    testsupport::TempFolder temp;
    std::string package;
    std::string out;
    std::string home;
    saver::ProjectRecord project;
    std::string output;
};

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
                          {"half", bytes.substr(0, bytes.size() / 2)},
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

TEST_F(Installer, AProgramOutsideTheExtractedFolderIsNeverRun) {
    const std::string outside = temp.File("outside.exe");
    fs::copy_file(SFX_STUB, outside);
    {
        std::optional<platform::ZipWriter> zip = platform::ZipWriter::Create(outside, true);
        ASSERT_TRUE(zip);
        ASSERT_TRUE(zip->AddBytes(".installer", "ProgramToRun=%d/../../bin/true\nText3=x\n", 0644, 0));
        ASSERT_TRUE(zip->AddBytes("setup.exe", kRecordingSetup, 0755, 0));
        ASSERT_TRUE(zip->Close());
    }
    ::chmod(outside.c_str(), 0755);
    EXPECT_EQ(Run(outside), sfx::kDamaged);
    EXPECT_FALSE(SetupRan());
}

}  // namespace
