// Runs the built program the way the engine starts it, against a local server.
#include "local_web_server.h"
#include "platform/runtime/ascii_case.h"

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

// The POSIX list of this process's environment variables, which ChildEnvironment copies from.
extern char** environ;

namespace vexorin {
namespace {

namespace fs = std::filesystem;

// Starts with the bytes IsJpeg looks for and holds NUL, CR, LF and 0x1A bytes, which must come
// through unchanged for ReadFile to compare equal. The filler makes it much larger than the other
// files.
const std::string kSun = std::string("\xFF\xD8\xFF sun\0\r\n\x1A", 12) + std::string(100000, 'S');
const std::string kStar = std::string("\xFF\xD8\xFF\xE0 star", 9);
// Passes IsGif, so it is kept as Moon.gif but refused as Moon.avi in a later test.
const std::string kMoon = std::string("GIF89a\0\0\r\n moon", 16);

// Unlike the parser test's Line, the length is a number written as decimal digits.
std::string Line(const std::string& name, std::size_t length) {
    return "\"" + name + ",c:\\windows\\temp\\glowmar," + name + "," + std::to_string(length) + ",BINARY\"\r\n";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> FolderNames(const fs::path& folder) {
    std::set<std::string> names;
    // Every entry counts, hidden part files included, so any leftover file breaks the set
    // comparison.
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The child sees no proxy settings of the machine, so 127.0.0.1 is reached directly.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> variables{"no_proxy=*"};
    for (char** variable = environ; *variable; ++variable) {
        // The name is the text before the first '='. Lowercasing catches both upper- and lowercase
        // spellings of the proxy variables.
        const std::string name = platform::AsciiLowerCase(std::string_view(*variable, std::string(*variable).find('=')));
        if (!name.ends_with("_proxy")) variables.emplace_back(*variable);
    }
    return variables;
}

pid_t StartVexorin(const std::vector<std::string>& arguments) {
    std::vector<std::string> argvText{VEXORIN_PROGRAM};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    const std::vector<std::string> envText = ChildEnvironment();
    const auto pointers = [](const std::vector<std::string>& texts) {
        std::vector<char*> result;
        // The pointers point into argvText and envText, which outlive posix_spawn. The const_cast
        // only fits the char* array that posix_spawn takes.
        for (const std::string& text : texts) result.push_back(const_cast<char*>(text.c_str()));
        result.push_back(nullptr);
        return result;
    };
    std::vector<char*> argv = pointers(argvText);
    std::vector<char*> envp = pointers(envText);
    pid_t child = 0;
    // VEXORIN_PROGRAM comes from the build. A failed spawn gives -1, which WaitForVexorin returns
    // without waiting.
    if (posix_spawn(&child, VEXORIN_PROGRAM, nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    return child;
}

// The exit status, or -1 when the program was ended by a signal.
int WaitForVexorin(pid_t child) {
    if (child <= 0) return -1;
    int status = 0;
    // Waits again when a signal interrupts waitpid.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunVexorin(const std::vector<std::string>& arguments) { return WaitForVexorin(StartVexorin(arguments)); }

bool IsPartFile(const std::string& name) { return name.starts_with(".vexorin.part."); }

class UpdateRun : public testing::Test {
protected:
    // Each test gets its own directory from mkdtemp. images_ starts with only hold.dat, the marker
    // a run deletes, and root_ is checked later to show that nothing was written beside images_.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vexorin-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        images_ = root_ / "images";
        fs::create_directory(images_);
        std::ofstream(images_ / "hold.dat").close();
    }
    void TearDown() override { fs::remove_all(root_); }

    // The folder as the engine passes it: ImageDir, which ends with a separator, and one more.
    std::string FolderArgument() const { return images_.string() + "//"; }

    fs::path root_;
    fs::path images_;
};

TEST_F(UpdateRun, BringsTheListedPicturesAndDeletesTheMarker) {
    // After a run in which every file arrives, hold.err from the earlier run is gone too.
    std::ofstream(images_ / "hold.err").close();  // an earlier run failed
    LocalWebServer server({
        {"/pics/imglist.dat", "\"imglist.dat,03-14-2024 10:20:30\"\r\n" + Line("Sun.jpg", kSun.size()) +
                                  Line("../escape.jpg", 3) + Line("Moon.gif", kMoon.size())},
        {"/pics/Sun.jpg", kSun},
        {"/pics/Moon.gif", kMoon},
        {"/escape.jpg", "bad"},
    });

    // The mixed-case verb is the spelling the last test accepts, and the lowercase one is refused
    // there. Status 0 is a run in which every listed file arrived.
    EXPECT_EQ(RunVexorin({"wEBxFER", server.Address("/pics"), FolderArgument()}), 0);

    EXPECT_EQ(FolderNames(images_), (std::set<std::string>{"Sun.jpg", "Moon.gif"}));
    EXPECT_EQ(ReadFile(images_ / "Sun.jpg"), kSun);
    EXPECT_EQ(ReadFile(images_ / "Moon.gif"), kMoon);
    EXPECT_EQ(FolderNames(root_), (std::set<std::string>{"images"}));
    // "../escape.jpg" is dropped by the parser and never requested, so "/escape.jpg" is absent
    // here.
    EXPECT_EQ(server.RequestedPaths(),
              (std::vector<std::string>{"/pics/imglist.dat", "/pics/Sun.jpg", "/pics/Moon.gif"}));
}

// Lists spell a name "A1.jpg", packages hold "a1.jpg", and web servers tell the two apart.
TEST_F(UpdateRun, ANameTheServerDoesNotHaveIsAskedForInLowerCase) {
    // A1.jpg is served only as /a1.jpg, so its first request gets a 404 and a lowercase request
    // follows. B2.jpg is served as spelled and is asked for once. The saved file keeps the list's
    // spelling.
    LocalWebServer server({{"/imglist.dat", Line("A1.jpg", kSun.size()) + Line("B2.jpg", kStar.size())},
                           {"/a1.jpg", kSun},
                           {"/B2.jpg", kStar}});

    EXPECT_EQ(RunVexorin({"wEBxFER", server.Address("/"), FolderArgument()}), 0);

    EXPECT_EQ(FolderNames(images_), (std::set<std::string>{"A1.jpg", "B2.jpg"}));
    EXPECT_EQ(ReadFile(images_ / "A1.jpg"), kSun);
    EXPECT_EQ(server.RequestedPaths(), (std::vector<std::string>{"/imglist.dat", "/A1.jpg", "/a1.jpg", "/B2.jpg"}));
}

// A run that misses a listed file leaves hold.err beside the marker it deletes, so the engine
// does not take the update as done; the files that did arrive stay.
TEST_F(UpdateRun, AListedFileThatDoesNotArriveMarksTheRunFailed) {
    // Gone.jpg is served under neither spelling. lower.jpg is missing too, and its lowercase form
    // equals its name. Long.bmp comes back at 18 bytes where 3 were listed.
    LocalWebServer server({{"/imglist.dat", Line("Sun.jpg", kSun.size()) + Line("Gone.jpg", 5) +
                                                Line("lower.jpg", 5) + Line("Long.bmp", 3)},
                           {"/Sun.jpg", kSun},
                           {"/Long.bmp", "longer than listed"}});

    EXPECT_EQ(RunVexorin({"wEBxFER", server.Address("/"), FolderArgument()}), 3);

    EXPECT_EQ(FolderNames(images_), (std::set<std::string>{"Sun.jpg", "hold.err"}));
    // A second, lowercase request is made only when it differs from the name, so lower.jpg is
    // asked for once.
    EXPECT_EQ(server.RequestedPaths(), (std::vector<std::string>{"/imglist.dat", "/Sun.jpg", "/Gone.jpg", "/gone.jpg",
                                                                 "/lower.jpg", "/Long.bmp"}));
}

// Random bytes or a log-in page of the listed length are not the picture the list names: the
// picture already in the folder stays.
TEST_F(UpdateRun, AFileThatIsNotTheKindItsNameSaysIsNotKept) {
    // A fixed seed gives the same noise on every run. The first byte is set to 'R', so the noise
    // can never begin with the 0xFF byte that IsJpeg needs.
    std::mt19937 generator(20000);
    std::string noise(20000, '\0');
    for (char& c : noise) c = static_cast<char>(generator());
    noise[0] = 'R';
    const std::string page = "<html><body>Please sign in</body></html>";
    std::ofstream(images_ / "g.jpg") << kStar;
    // Page.gif is HTML of the listed length and Moon.avi holds GIF bytes under an AVI name. Both
    // are refused, like the noise, while Sun.jpg is kept and the run ends with status 3.
    LocalWebServer server({{"/imglist.dat", Line("g.jpg", noise.size()) + Line("Page.gif", page.size()) +
                                                Line("Sun.jpg", kSun.size()) + Line("Moon.avi", kMoon.size())},
                           {"/g.jpg", noise},
                           {"/Page.gif", page},
                           {"/Sun.jpg", kSun},
                           {"/Moon.avi", kMoon}});

    EXPECT_EQ(RunVexorin({"wEBxFER", server.Address("/"), FolderArgument()}), 3);

    EXPECT_EQ(FolderNames(images_), (std::set<std::string>{"g.jpg", "Sun.jpg", "hold.err"}));
    EXPECT_TRUE(ReadFile(images_ / "g.jpg") == kStar) << "the picture was replaced";
    EXPECT_EQ(ReadFile(images_ / "Sun.jpg"), kSun);
}

// A network that answers every address with its own page, or a damaged list: nothing is fetched
// and the engine does not take the day's update as done.
TEST_F(UpdateRun, AnAnswerThatIsNotAnImageListMarksTheRunFailed) {
    const std::string page = "<!DOCTYPE html>\r\n<html><body><form action=\"/login\">Room number</form>"
                             "</body></html>\r\n";
    // An HTML page, the same page followed by a valid file line, a header alone, and twelve bytes
    // of binary. Each is refused whole, so only the list is requested and the run ends with status
    // 4.
    const std::vector<std::string> answers = {page, page + Line("Sun.jpg", kSun.size()),
                                              "\"imglist.dat,03-14-2024\"\r\n", std::string("\x1f\x8b\x08\0garbage", 12)};
    for (const std::string& answer : answers) {
        SCOPED_TRACE(answer);
        // Recreated each round, because the previous run deleted it.
        std::ofstream(images_ / "hold.dat").close();
        std::ofstream(images_ / "Kept.jpg") << kStar;
        LocalWebServer server({{"/imglist.dat", answer}, {"/Sun.jpg", kSun}});

        EXPECT_EQ(RunVexorin({"wEBxFER", server.Address("/"), FolderArgument()}), 4);

        EXPECT_EQ(FolderNames(images_), (std::set<std::string>{"Kept.jpg", "hold.err"}));
        EXPECT_EQ(server.RequestedPaths(), (std::vector<std::string>{"/imglist.dat"}));
    }
}

TEST_F(UpdateRun, AListThatCannotBeFetchedMarksTheRunFailedAndStillDeletesTheMarker) {
    std::string refused;
    {
        LocalWebServer closed({});
        // The server goes at the end of this block, so a connection to its address is refused.
        refused = closed.Address("/pics/");
    }
    LocalWebServer noList({});
    for (const std::string& address : {noList.Address("/pics/"), refused}) {
        SCOPED_TRACE(address);
        std::ofstream(images_ / "hold.dat").close();
        std::ofstream(images_ / "Kept.jpg") << "kept";

        // Status 1 both for a list answered with 404 and for a connection that is refused.
        EXPECT_EQ(RunVexorin({"wEBxFER", address, FolderArgument()}), 1);

        EXPECT_EQ(FolderNames(images_), (std::set<std::string>{"Kept.jpg", "hold.err"}));
    }
    // The refused address reached no server, so noList saw only its own request.
    EXPECT_EQ(noList.RequestedPaths(), (std::vector<std::string>{"/pics/imglist.dat"}));
}

// Tests stand a small disk in with a byte quota on the image folder.
class QuotaOnImages {
public:
    QuotaOnImages(const fs::path& folder, std::uint64_t bytes) {
        // Set in this process with overwrite, before the child starts; ChildEnvironment copies it
        // along. The destructor removes it, so it lasts as long as the object.
        setenv("FOLDER_QUOTAS", (std::to_string(bytes) + ":" + folder.string()).c_str(), 1);
    }
    ~QuotaOnImages() { unsetenv("FOLDER_QUOTAS"); }
};

// The same value as kKeptFreeBytes in room_check.h, restated for the expected message.
constexpr std::uint64_t kKeptFree = 64ull << 20;

// Three listed files of 100 MB for a disk with 250 MB free: nothing is fetched, and hold.err says
// what the update needs and what is free.
TEST_F(UpdateRun, AListTheDiskHasNoRoomForFetchesNothing) {
    constexpr std::uint64_t kBig = 100ull << 20;
    LocalWebServer server({{"/imglist.dat", Line("A.jpg", kBig) + Line("B.jpg", kBig) + Line("C.jpg", kBig)}});
    std::ofstream(images_ / "Kept.jpg") << kStar;
    // Kept.jpg takes kStar.size() bytes of the quota, which leaves 250 MB free. None of the three
    // files exists yet, so the peak is 300 MB; with 64 MB kept free the run needs 364 MB, and it
    // ends with status 5.
    const QuotaOnImages quota(images_, (250ull << 20) + kStar.size());

    EXPECT_EQ(RunVexorin({"wEBxFER", server.Address("/"), FolderArgument()}), 5);

    EXPECT_EQ(server.RequestedPaths(), (std::vector<std::string>{"/imglist.dat"}));
    EXPECT_EQ(FolderNames(images_), (std::set<std::string>{"Kept.jpg", "hold.err"}));
    EXPECT_EQ(ReadFile(images_ / "hold.err"), "not enough free space in " + images_.string() + "/: the update needs " +
                                                  std::to_string(3 * kBig + kKeptFree) + " bytes, " +
                                                  std::to_string(250ull << 20) + " bytes are free\n");
}

// Each file replaces the folder's own only once it is complete: two pictures fetched again need
// room for one of them at a time, not for both.
TEST_F(UpdateRun, FilesThatReplaceTheFoldersOwnNeedRoomForOneAtATime) {
    std::ofstream(images_ / "sun.jpg") << kSun;
    std::ofstream(images_ / "Sun2.jpg") << kSun;
    LocalWebServer server({{"/imglist.dat", Line("Sun.jpg", kSun.size()) + Line("Sun2.jpg", kSun.size())},
                           {"/Sun.jpg", kSun},
                           {"/Sun2.jpg", kSun}});
    // With S as kSun.size(), the two present copies take 2S, so free is kKeptFree + 1.5S. Sun.jpg
    // matches sun.jpg without case, so each file grows the folder by 0 and the peak is S. S plus
    // kKeptFree fits; counting both as new would need 2S and fail.
    const QuotaOnImages quota(images_, 2 * kSun.size() + kKeptFree + kSun.size() * 3 / 2);

    EXPECT_EQ(RunVexorin({"wEBxFER", server.Address("/"), FolderArgument()}), 0);

    // The present sun.jpg keeps its spelling, though the list says Sun.jpg.
    EXPECT_EQ(FolderNames(images_), (std::set<std::string>{"sun.jpg", "Sun2.jpg"}));
}

TEST_F(UpdateRun, ATerminationRequestTakesThePartFileAlongAndStalePartFilesGoAtStart) {
    // The name has the part file prefix and six characters in place of the Xs, the shape
    // RemoveStalePartFiles looks for at start.
    std::ofstream(images_ / ".vexorin.part.Ab12Cd") << "left by a killed run";
    // 64 KiB starting with kStar; the stalled server sends half, 32768 bytes, then waits.
    const std::string slow = kStar + std::string(64 * 1024 - kStar.size(), 'S');
    LocalWebServer server({{"/imglist.dat", Line("Slow.jpg", slow.size())}, {"/Slow.jpg", slow}}, {"/Slow.jpg"});

    const pid_t child = StartVexorin({"wEBxFER", server.Address("/"), FolderArgument()});
    ASSERT_GT(child, 0);
    // Half the body arrives, then the server stalls: the program is inside the download.
    const auto partFileFilled = [&] {
        for (const auto& entry : fs::directory_iterator(images_)) {
            std::error_code ignored;
            if (IsPartFile(entry.path().filename().string()) && entry.file_size(ignored) == slow.size() / 2)
                return true;
        }
        return false;
    };
    // Polls every 10 ms and fails at once if the program ends before the part file reaches half.
    while (!partFileFilled()) {
        ASSERT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the program ended before the download stalled";
        usleep(10000);
    }
    kill(child, SIGTERM);

    // -1 means the program ended through the signal rather than exiting. Only hold.dat remains:
    // the part file and the stale one are gone, and the marker was not deleted.
    EXPECT_EQ(WaitForVexorin(child), -1);
    EXPECT_EQ(FolderNames(images_), (std::set<std::string>{"hold.dat"}));
}

TEST_F(UpdateRun, ACommandLineTheEngineDoesNotGiveTouchesNothing) {
    LocalWebServer server({{"/imglist.dat", Line("Sun.jpg", kSun.size())}, {"/Sun.jpg", kSun}});
    const std::string web = server.Address("/");
    const std::string ftp = "ftp://127.0.0.1/";
    // A lowercase verb, an ftp or file address, a missing folder, no folder argument, and an extra
    // argument. Each ends with status 2 and leaves the folder as it was.
    const std::vector<std::vector<std::string>> commandLines = {
        {"webxfer", web, FolderArgument()},
        {"wEBxFER", ftp, FolderArgument()},
        {"wEBxFER", "file://" + images_.string(), FolderArgument()},
        {"wEBxFER", web, (root_ / "missing").string()},
        {"wEBxFER", web},
        {"wEBxFER", web, FolderArgument(), "extra"},
    };
    for (const auto& arguments : commandLines) {
        SCOPED_TRACE(arguments[1]);
        EXPECT_EQ(RunVexorin(arguments), 2);
        EXPECT_EQ(FolderNames(images_), (std::set<std::string>{"hold.dat"}));
    }
    // No command line reached the server, not even for the list.
    EXPECT_TRUE(server.RequestedPaths().empty());
}

}  // namespace
}  // namespace vexorin
