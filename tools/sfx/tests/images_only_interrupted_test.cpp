// An images-only installer that is killed at any of its changes, or finds the disk full, leaves
// the receiver's files as they were or as the receiver agreed, and the next run takes back or
// completes what it did and leaves nothing of it behind.
#include "platform/runtime/process.h"
#include "tools/sfx/installer_run.h"
#include "tools/sfx/tests/installer_fixture.h"

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;
using sfx_test::Files;

constexpr const char* kSettings =
    "ExtractionFolder=~/Pictures\nText3=This program will copy Screen Saver Image files to your hard drive.\n"
    "Text5=Select the folder where you want to extract the files to.\n";
// The intro, the folder, and replacing every file asked about, or none.
constexpr const char* kReplaceAll = "y\n\nall\n";
constexpr const char* kReplaceNone = "y\n\nnone\n";

class InterruptedImagesOnly : public sfx_test::Installer {
protected:
    InterruptedImagesOnly() {
        installer = Make("pictures.exe", kSettings,
                         {{"Beach.JPG", "the package's beach"}, {"same.jpg", "the same picture"},
                          {"sea.jpg", "the package's sea"}, {"new.gif", "GIF89a"}});
        Receivers();
        refused = Pictures();
        refused["new.gif"] = "GIF89a";
        replaced = refused;
        replaced["beach.jpg"] = "the package's beach";
        replaced["Sea.JPG"] = "the package's sea";
    }

    // The receiver's folder as it was before any run.
    void Receivers() const {
        fs::remove_all(home + "/Pictures");
        temp.Write("home/Pictures/beach.jpg", "the receiver's beach");
        temp.Write("home/Pictures/Sea.JPG", "an older sea");
        temp.Write("home/Pictures/same.jpg", "the same picture");
    }

    // Every file and folder of a folder (the receiver's by default) with its bytes.
    std::map<std::string, std::string> Pictures(const std::string& folder = {}) const {
        const std::string root = folder.empty() ? home + "/Pictures" : folder;
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            files[fs::relative(entry.path(), root).string()] =
                entry.is_directory() ? "(a folder)" : temp.Read(fs::relative(entry.path(), temp.Path()));
        return files;
    }

    std::string installer;
    std::map<std::string, std::string> refused;   // after a run where the receiver said No to all
    std::map<std::string, std::string> replaced;  // after one where the receiver said Yes to all
};

TEST_F(InterruptedImagesOnly, KilledAtAnyChangeTheNextRunTakesItBackOrCompletesItAndLeavesNothingOfIt) {
    if (platform::RunProcess({"strace", "-f", "-o", "/dev/null", "true"}, {}, std::chrono::seconds(60)).status != 0)
        GTEST_SKIP() << "strace cannot trace a program here";
    // The calls that change the folder; the journal is linked in only where unnamed files exist.
    const std::pair<std::string, bool> calls[] = {{"write", true},    {"renameat2", true}, {"unlinkat", true},
                                                  {"linkat", false},  {"mkdirat", true},   {"fsync", true}};
    // The killed run keeps the receiver's files, or replaces them.
    for (const bool replacing : {false, true}) {
        for (const auto& [call, always] : calls) {
            bool completed = false;  // by a killed run: then by every later one too
            int kills = 0;
            for (int count = 1;; ++count) {
                Receivers();
                const std::string at = call + " " + std::to_string(count) + (replacing ? " replacing" : " keeping");
                const int status = Run({"strace", "-f", "-o", "/dev/null", "-e", "trace=" + call, "-e",
                                        "inject=" + call + ":signal=KILL:when=" + std::to_string(count), installer},
                                       replacing ? kReplaceAll : kReplaceNone);
                if (status != -1) {
                    EXPECT_EQ(status, 0) << at << output;
                    EXPECT_EQ(Pictures(), replacing ? replaced : refused) << at << ": a run made fewer calls and ended whole";
                    break;
                }
                ++kills;
                // The receiver now says No: only what the killed run completed stands.
                EXPECT_EQ(Run(installer, kReplaceNone), 0) << at << output;
                const std::map<std::string, std::string> after = Pictures();
                if (replacing && after == replaced) {
                    completed = true;
                } else {
                    EXPECT_FALSE(completed) << at << ": taken back, where a run killed earlier was completed";
                    EXPECT_EQ(after, refused) << at;
                }
            }
            EXPECT_TRUE(kills > 0 || !always) << call << " was never called";
        }
    }
}

TEST_F(InterruptedImagesOnly, OnAFullDiskTheFolderStaysAsItWasAndNothingOfTheRunIsLeft) {
    // A small disk of its own in a mount namespace of the test's own, as any user or as root.
    std::vector<std::string> inNamespace;
    for (const std::vector<std::string>& unshare : {std::vector<std::string>{"unshare", "--user", "--map-root-user", "--mount"},
                                                   std::vector<std::string>{"unshare", "--mount"}}) {
        std::vector<std::string> probe = unshare;
        probe.insert(probe.end(), {"mount", "-t", "tmpfs", "-o", "size=4k", "tmpfs", home + "/Pictures"});
        if (platform::RunProcess(probe, {}, std::chrono::seconds(60)).status == 0) {
            inNamespace = unshare;
            break;
        }
    }
    if (inNamespace.empty()) GTEST_SKIP() << "no disk of the test's own can be mounted here";
    const std::string script =
        "mount -t tmpfs -o size=\"$1\" tmpfs \"$2\" || exit 1\n"
        "cp -a \"$3/.\" \"$2/\" || exit 91\n"
        "\"$4\"; echo $? > \"$5\"\n"
        "cp -a \"$2/.\" \"$6/\"\n";
    const std::string seed = temp.File("seed");
    fs::copy(home + "/Pictures", seed, fs::copy_options::recursive);
    const std::map<std::string, std::string> before = Pictures();
    bool enough = false, tooSmall = false;
    for (int pages = 3; pages <= 12; ++pages) {
        const std::string result = temp.File("result" + std::to_string(pages));
        fs::create_directories(result);
        fs::remove_all(home + "/Pictures");
        fs::create_directories(home + "/Pictures");
        std::vector<std::string> command = inNamespace;
        command.insert(command.end(), {"sh", "-c", script, "sh", std::to_string(pages * 4) + "k", home + "/Pictures", seed,
                                       installer, temp.File("status"), result});
        const int status = Run(command, kReplaceAll);
        ASSERT_TRUE(status == 0 || status == 91) << output;
        if (status == 91) continue;  // the receiver's files do not fit yet
        const std::string at = std::to_string(pages) + " pages";
        const int installed = std::stoi(temp.Read("status"));
        const std::map<std::string, std::string> after = Pictures(result);
        if (installed == 0) {
            enough = true;
            EXPECT_EQ(after, replaced) << at;
        } else {
            tooSmall = true;
            EXPECT_FALSE(enough) << at << ": failed on a larger disk than one it fitted";
            EXPECT_EQ(installed, sfx::kNotExtracted) << at << output;
            EXPECT_NE(output.find("The files could not be extracted"), std::string::npos) << at << output;
            EXPECT_EQ(after, before) << at;
        }
    }
    EXPECT_TRUE(enough);
    EXPECT_TRUE(tooSmall);
}

}  // namespace
