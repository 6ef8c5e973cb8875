// What the uninstaller removes, shares and gives back, and what the setup takes as its own, run in
// this process with a dialog that answers as a user would.
#include "platform/files/profile_file.h"
#include "platform/files/registry_store.h"
#include "platform/files/whole_file.h"
#include "platform/runtime/manual_clock.h"
#include "tools/setup/desktop_entry.h"
#include "tools/setup/file_content.h"
#include "tools/setup/install_record.h"
#include "tools/setup/setup_lock.h"
#include "tools/setup/setup_run.h"
#include "tools/setup/tests/package_fixture.h"
#include "tools/setup/uninstall_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace setuptest {
namespace {

namespace fs = std::filesystem;

// Returns only the bytes of the whole file as read by the platform helper.
std::string ReadText(const std::string& path) { return platform::ReadWholeFile(path).bytes; }

// Makes every missing parent folder first, so a receiver's file can be planted deep in a tree that
// setup has not made yet.
void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Tells apart a missing value "(none)" and an unopenable store "(no store)" from a value set to
// empty text, which the last removal below expects.
std::string ScreenSaver() {
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    return key ? key->QueryText("SCRNSAVE.EXE").value_or("(none)") : "(no store)";
}

// Reads ImgDir from the GLOWMAR section of the settings file in the Windows folder, taking at most
// 4096 characters; this shows whose pictures folder the engine uses.
std::string ImgDir(const InstallTarget& target) {
    return platform::ReadProfileString("GLOWMAR", "ImgDir", 4096, target.Windows() + "/GLOWMAR.INI");
}

// stat follows links, so this asks whether the target is a regular file with the owner's execute
// bit set.
bool Executable(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR);
}

// Every path under the home and Windows folder but the desktop's own store, which setup opens and
// does not make for one saver alone.
std::vector<std::string> TreeWithoutStore(const InstallTarget& target) {
    std::vector<std::string> tree = target.Tree();
    std::erase(tree, target.Windows() + "/registry.ini");
    return tree;
}

// A list altered by hand to name the receiver's own files must still remove none of them, while
// beach.gif, which the setup placed, goes.
TEST(Uninstall, LinesAddedToItsListRemoveNothingOfTheReceivers) {
    InstallTarget target;
    AnsweringDialog dialog, silent;
    ASSERT_EQ(setup::RunSetup(target.MakePackage("package"), dialog, silent), setup::kDone);
    const std::string home = target.Home(), app = target.App();
    // Sunset.JPG is the saver's own picture with new content, so it counts as changed and is kept,
    // like mine.jpg beside it.
    const std::map<std::string, std::string> receivers = {{home + "/.bashrc", "alias ll='ls -l'\n"},
                                                          {home + "/thesis.odt", "my thesis"},
                                                          {home + "/photo.jpg", "my photo"},
                                                          {app + "/mine.jpg", "my own picture beside the saver's"},
                                                          {app + "/Sunset.JPG", "the saver's picture, retouched"},
                                                          {target.Windows() + "/pelmora.ini", "[PELMORA]\n"}};
    for (const auto& [path, text] : receivers) WriteText(path, text);
    fs::create_symlink(home + "/.bashrc", app + "/link.jpg");

    setup::InstallRecord record = *setup::ReadInstallRecord(setup::InstallRecordPath("Test Saver"));
    // Each added entry records the content of the file at like as what was placed there, with
    // backup as its backup.
    const auto added = [&](const std::string& path, const std::string& backup, const std::string& like) {
        record.files.push_back({path, setup::RegularFileContent(like), backup, {}});
    };
    added(home + "/.bashrc", {}, home + "/.bashrc");                 // outside its folders, content right
    added(home + "/thesis.odt", home + "/photo.jpg", home + "/thesis.odt");  // a "backup" from anywhere
    added(app + "/beach.gif", home + "/photo.jpg", app + "/beach.gif");      // its own file, someone's backup
    added(app + "/mine.jpg", {}, "/nonexistent");                    // no content recorded
    added(target.Windows() + "/pelmora.ini", {}, "/nonexistent");     // nor for one that is no engine file
    added(app + "/link.jpg", {}, home + "/.bashrc");                  // a link to the receiver's file
    added(app + "/../../../../thesis.odt", {}, home + "/thesis.odt");  // out through ".."
    // The altered list replaces the one setup wrote, so the uninstaller reads these lines.
    ASSERT_TRUE(setup::WriteInstallRecord(setup::InstallRecordPath("Test Saver"), record));

    dialog.confirm = true;
    // Files kept are no whole removal.
    ASSERT_EQ(setup::RunUninstall("Test Saver", dialog), setup::kIncomplete);
    for (const auto& [path, text] : receivers) EXPECT_EQ(ReadText(path), text) << path;
    EXPECT_TRUE(fs::is_symlink(app + "/link.jpg"));
    EXPECT_FALSE(fs::exists(app + "/beach.gif")) << "what the setup placed goes";
    EXPECT_FALSE(fs::exists(target.Windows() + "/glowmar"));
    const std::string& said = dialog.told.back();
    EXPECT_EQ(said.find("Test Saver has been removed, but for what is named here.\nThese files changed since it was installed and were kept:"), 0u) << said;
    // Each kept path stands on its own indented line, whether under the changed files or under
    // those the list names outside its folders.
    for (const std::string& named : {app + "/Sunset.JPG", app + "/mine.jpg", app + "/link.jpg", home + "/.bashrc"})
        EXPECT_NE(said.find("\n  " + named), std::string::npos) << named << "\n" << said;
}

// A list already there before setup, naming the receiver's .bashrc, the list file itself, a path
// out through ".." and the home folder, must give the new list none of these.
TEST(Setup, TakesNothingFromAListItDidNotWrite) {
    InstallTarget target;
    const std::string bashrc = target.Home() + "/.bashrc";
    WriteText(bashrc, "alias ll='ls -l'\n");
    setup::InstallRecord planted;
    planted.saver = "Test Saver";
    planted.appFolder = target.Windows() + "/uninstall";
    planted.files = {{bashrc, setup::RegularFileContent(bashrc), {}, {}},
                     {planted.appFolder + "/Test Saver.lst", {}, {}, {}},
                     {target.App() + "/../../../../.bashrc", setup::RegularFileContent(bashrc), {}, {}}};
    planted.folders = {target.Home()};
    ASSERT_TRUE(setup::WriteInstallRecord(setup::InstallRecordPath("Test Saver"), planted));

    AnsweringDialog dialog, silent;
    ASSERT_EQ(setup::RunSetup(target.MakePackage("package"), dialog, silent), setup::kDone);
    const setup::InstallRecord record = *setup::ReadInstallRecord(setup::InstallRecordPath("Test Saver"));
    for (const setup::InstalledFile& file : planted.files) EXPECT_FALSE(record.Find(file.path)) << file.path;
    // Had the home folder stayed in the list, the removal would try to take it away.
    EXPECT_EQ(std::count(record.folders.begin(), record.folders.end(), target.Home()), 0);
    dialog.confirm = true;
    ASSERT_EQ(setup::RunUninstall("Test Saver", dialog), setup::kDone);
    EXPECT_EQ(ReadText(bashrc), "alias ll='ls -l'\n");
    EXPECT_TRUE(fs::is_directory(target.Home()));
}

// The Windows folder itself, folders inside it and the temporary folder are each refused before
// anything is written.
TEST(Setup, RefusesAnInstallationFolderThatMeetsTheWindowsFolder) {
    InstallTarget target;
    const std::vector<std::string> before = target.Tree();
    for (const std::string& folder : {target.Windows(), target.Windows() + "/uninstall", target.Windows() + "/savers/Sea",
                                      target.Temp().Path()}) {
        AnsweringDialog dialog, silent;
        EXPECT_EQ(setup::RunSetup(target.MakePackage("package", OtherSaver("Sea", folder)), dialog, silent), setup::kStopped);
        // Setup reports through the silent dialog, not the asking one.
        EXPECT_EQ(silent.told.back(), "Setup cannot install into " + folder + ": it is, holds or lies in the Windows folder " +
                                          target.Windows() + ".");
        EXPECT_EQ(target.Tree(), before) << folder;
    }
}

// Alpha, then Beta (the receiver agreeing to replace the shared files); removed in either order.
TEST(Uninstall, RemovingEitherSaverLeavesTheOtherAsTheScreenSaverAndRemovingBothLeavesNothing) {
    // Each order runs on a fresh target.
    for (const bool alphaFirst : {true, false}) {
        InstallTarget target;
        const std::string home = target.Home(), windows = target.Windows(), engine = windows + "/glowmar";
        // The receiver's note makes ~/alpha a folder the setup did not make, so it and the note
        // must outlast both removals.
        WriteText(home + "/alpha/readme.txt", "the receiver's own notes");
        // The desktop's store is left out because setup opens it and removal does not take it
        // away.
        const std::vector<std::string> before = TreeWithoutStore(target);
        AnsweringDialog dialog, silent;
        dialog.confirm = true;
        ASSERT_EQ(setup::RunSetup(target.MakePackage("alpha", OtherSaver("Alpha", "~/alpha", 0)), dialog, silent), setup::kDone);
        // Alpha's settings are kept before Beta's setup replaces them, to be compared once Beta
        // goes.
        const std::string alphaSettings = ReadText(windows + "/GLOWMAR.INI");
        ASSERT_EQ(setup::RunSetup(target.MakePackage("beta", OtherSaver("Beta", "~/beta", 0)), dialog, silent), setup::kDone);
        ASSERT_EQ(ImgDir(target), home + "/beta/");

        ASSERT_EQ(setup::RunUninstall(alphaFirst ? "Alpha" : "Beta", dialog), setup::kDone) << alphaFirst;
        const std::string other = alphaFirst ? "beta" : "alpha";
        // Both savers share the one engine, so whichever stays is the screen saver again, and its
        // file must still run.
        EXPECT_EQ(ScreenSaver(), engine) << alphaFirst;
        EXPECT_TRUE(Executable(engine)) << alphaFirst;
        EXPECT_EQ(ImgDir(target), home + "/" + other + "/") << alphaFirst;
        EXPECT_TRUE(fs::is_regular_file(home + "/" + other + "/Sunset.JPG")) << alphaFirst;
        // Only when Beta, installed last, goes do Alpha's kept settings come back whole; removing
        // Alpha first leaves Beta's settings in place.
        if (!alphaFirst) {
            EXPECT_EQ(ReadText(windows + "/GLOWMAR.INI"), alphaSettings) << "Alpha's own settings again";
        }

        // The layer's black picture for "no wallpaper", as a show on a plain X desktop leaves it.
        WriteText(windows + "/wallpaper-black.png", "png");
        // An empty name picks the only saver still listed.
        ASSERT_EQ(setup::RunUninstall("", dialog), setup::kDone) << "the only saver left";
        EXPECT_EQ(ScreenSaver(), "");
        EXPECT_EQ(TreeWithoutStore(target), before) << alphaFirst;
        EXPECT_EQ(ReadText(home + "/alpha/readme.txt"), "the receiver's own notes");
    }
}

// Beta, installed last, is no longer the screen saver once the user picks another, so its removal
// leaves that choice, yet still points the settings at Alpha's pictures.
TEST(Uninstall, AScreenSaverTheUserChoseSinceStays) {
    InstallTarget target;
    AnsweringDialog dialog, silent;
    dialog.confirm = true;
    ASSERT_EQ(setup::RunSetup(target.MakePackage("alpha", OtherSaver("Alpha", "~/alpha")), dialog, silent), setup::kDone);
    ASSERT_EQ(setup::RunSetup(target.MakePackage("beta", OtherSaver("Beta", "~/beta", 0)), dialog, silent), setup::kDone);
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    ASSERT_TRUE(key && key->SetText("SCRNSAVE.EXE", "/usr/libexec/other-saver"));
    ASSERT_EQ(setup::RunUninstall("Beta", dialog), setup::kDone);
    EXPECT_EQ(ScreenSaver(), "/usr/libexec/other-saver");
    EXPECT_EQ(ImgDir(target), target.Home() + "/alpha/") << "Alpha's settings are in place again";
}

// The dialog's confirm is not set here, so the question is answered no.
TEST(Uninstall, AsksFirstAndANoRemovesNothing) {
    InstallTarget target;
    AnsweringDialog dialog, silent;
    ASSERT_EQ(setup::RunSetup(target.MakePackage("package"), dialog, silent), setup::kDone);
    const std::vector<std::string> installed = target.Tree();
    EXPECT_EQ(setup::RunUninstall("Test Saver", dialog), setup::kStopped);
    EXPECT_EQ(dialog.asked, std::vector<std::string>{"Remove Test Saver and the files it installed?"});
    EXPECT_EQ(dialog.told.back(), "Nothing was removed.");
    EXPECT_EQ(target.Tree(), installed);
}

// Each waits its whole wait for the lock, by a clock of the test's that moves on as it waits.
TEST(SetupLockTest, WhileOneRunsAnotherSetupWaitsThenChangesNothing) {
    InstallTarget target;
    AnsweringDialog dialog, silent;
    const std::string package = target.MakePackage("package");
    ASSERT_EQ(setup::RunSetup(package, dialog, silent), setup::kDone);
    // The test holds the lock itself, so the run below cannot take it.
    const std::optional<setup::SetupLock> held = setup::SetupLock::Take();
    ASSERT_TRUE(held);
    const std::vector<std::string> installed = target.Tree();
    // The test expects the elapsed time to reach the whole lock wait, so the run gave up only
    // after waiting it out.
    const platform::ManualClock clock({});
    EXPECT_EQ(setup::RunSetup(package, dialog, silent), setup::kStopped);
    EXPECT_GE(clock.Elapsed(), setup::kLockWait);
    EXPECT_EQ(silent.told.back(), setup::AnotherSetupRuns());
    EXPECT_EQ(target.Tree(), installed);
}

TEST(SetupLockTest, WhileOneRunsAnUninstallerWaitsThenChangesNothing) {
    InstallTarget target;
    AnsweringDialog dialog, silent;
    ASSERT_EQ(setup::RunSetup(target.MakePackage("package"), dialog, silent), setup::kDone);
    const std::optional<setup::SetupLock> held = setup::SetupLock::Take();
    ASSERT_TRUE(held);
    const std::vector<std::string> installed = target.Tree();
    // Confirming first matters, because the uninstaller asks before it takes the lock.
    dialog.confirm = true;
    const platform::ManualClock clock({});
    EXPECT_EQ(setup::RunUninstall("Test Saver", dialog), setup::kStopped);
    EXPECT_GE(clock.Elapsed(), setup::kLockWait);
    // The uninstaller reports on the asking dialog, unlike setup.
    EXPECT_EQ(dialog.told.back(), setup::AnotherSetupRuns());
    EXPECT_EQ(target.Tree(), installed);
}

TEST(Setup, RemovesThePrivateFoldersOfItsEarlierDeadRuns) {
    InstallTarget target;
    // A child that ends at once and is reaped leaves an id whose process is gone, which names a
    // dead run's private folder.
    const pid_t child = fork();
    // _exit skips the atexit handlers and stdio flushing in the child, so the test framework's
    // state runs no teardown there.
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    const std::string dead = ".setup-" + std::to_string(child) + "-Ab12Cd";
    const std::string running = ".setup-1-Zz99Yy";  // init never ends
    // Half-written copies lie in both the installation and the Windows folder.
    for (const std::string& folder : {target.App(), target.Windows()}) {
        WriteText(folder + "/" + dead + "/Sunset.JPG", "half");
        WriteText(folder + "/" + running + "/Sunset.JPG", "half");
    }
    AnsweringDialog dialog, silent;
    ASSERT_EQ(setup::RunSetup(target.MakePackage("package"), dialog, silent), setup::kDone);
    for (const std::string& folder : {target.App(), target.Windows()}) {
        // Only the dead run's folder goes; the running one's stays.
        EXPECT_FALSE(fs::exists(folder + "/" + dead)) << folder;
        EXPECT_TRUE(fs::exists(folder + "/" + running)) << folder;
    }
}

TEST(Setup, TheWebSitesDesktopIconGoesOnTheReceiversDesktopAndLeavesWithTheSaver) {
    struct Case {
        int startMenuLink, desktopLink;
        const char* userDirs;  // nullptr: no user-dirs file
        const char* desktop;   // under the home folder
    };
    // The second case names a desktop folder with a space in it through user-dirs.dirs; the others
    // use the default Desktop.
    for (const Case& c : {Case{1, 1, nullptr, "Desktop"}, Case{1, 1, "XDG_DESKTOP_DIR=\"$HOME/Schreib tisch\"\n", "Schreib tisch"},
                          Case{1, 0, nullptr, "Desktop"}, Case{0, 1, nullptr, "Desktop"}}) {
        InstallTarget target;
        // A comment line ahead of the setting must be skipped when the file is read.
        if (c.userDirs) WriteText(target.Home() + "/.config/user-dirs.dirs", std::string("# made by hand\n") + c.userDirs);
        PackageOptions options;
        options.startMenuLink = c.startMenuLink;
        options.desktopLink = c.desktopLink;
        AnsweringDialog dialog, silent;
        ASSERT_EQ(setup::RunSetup(target.MakePackage("package", options), dialog, silent), setup::kDone);
        const std::string launcher = target.Home() + "/" + c.desktop + "/" + setup::MenuId("Test Saver") + ".desktop";
        // The launcher goes on the desktop only when both the menu link and the desktop link are
        // 1.
        const bool placed = c.startMenuLink == 1 && c.desktopLink == 1;
        EXPECT_EQ(fs::exists(launcher), placed) << launcher;
        if (placed) {
            // The same link entry as the menu's web-site item: the address, never a command line.
            const std::string text = ReadText(launcher);
            // The launcher matches the fourth menu entry byte for byte.
            EXPECT_EQ(text, ReadText(target.Home() + "/.local/share/applications/" + setup::MenuId("Test Saver") + "-4.desktop"));
            EXPECT_NE(text.find("Type=Link\n"), std::string::npos) << text;
            // The address keeps its & and % as they stand.
            EXPECT_NE(text.find("URL=https://example.org/savers?a=1&b=100%\n"), std::string::npos) << text;
            EXPECT_EQ(text.find("Exec="), std::string::npos) << text;
            EXPECT_TRUE(Executable(launcher));
        }
        dialog.confirm = true;
        ASSERT_EQ(setup::RunUninstall("Test Saver", dialog), setup::kDone);
        // The desktop folder itself does not outlast the removal; where no launcher was placed it
        // never came to be.
        EXPECT_FALSE(fs::exists(target.Home() + "/" + c.desktop)) << c.desktop;
    }
}

}  // namespace
}  // namespace setuptest
