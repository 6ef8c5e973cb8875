// The built setup program and uninstaller, run as a user runs them, on hand-made packages.
#include "platform/files/profile_file.h"
#include "platform/files/registry_store.h"
#include "platform/files/whole_file.h"
#include "platform/runtime/process.h"
#include "tools/setup/install_record.h"
#include "tools/setup/tests/package_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace setuptest {
namespace {

namespace fs = std::filesystem;

// Passed as the time limit to every process this file starts, whether setup, the uninstaller or a
// checking tool.
constexpr std::chrono::seconds kLimit(120);

// True only for a regular file with the owner's execute bit; a missing path fails stat, and a
// folder fails S_ISREG.
bool Executable(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR);
}

// Runs argv with the InstallTarget's environment and the shared limit, and sends no input.
platform::ProcessResult RunProgram(const InstallTarget& target, const std::vector<std::string>& argv) {
    return platform::RunProcess(argv, target.Environment(), kLimit);
}

// "(none)" marks a missing value and "(no store)" a key that cannot be opened, so a test can tell
// both apart from a value that is present but empty.
std::string ScreenSaver() {
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    return key ? key->QueryText("SCRNSAVE.EXE").value_or("(none)") : "(no store)";
}

std::string ReadText(const std::string& path) { return platform::ReadWholeFile(path).bytes; }

// Splits at each newline and drops whatever follows the last one: "a\nb" gives {"a"}, and empty
// text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Installs with no input, then checks every placed file, the profile, the desktop value, the menu
// entries and the install record. It then runs the uninstaller twice: Enter alone must leave the
// tree as installed, and "y" must bring it back to the tree before setup.
TEST(SetupPackage, InstallsEverythingAndTheUninstallerRemovesExactlyThat) {
    InstallTarget target;
    const std::string package = target.MakePackage("package");
    // Taken before setup runs, so the final comparison shows that the removal undoes the whole
    // installation.
    const std::vector<std::string> before = target.Tree();

    const platform::ProcessResult setup = RunProgram(target, {package + "/setup.exe"});
    ASSERT_EQ(setup.status, 0) << setup.output;
    // The whole output must be this one line; any warning or question would change it.
    EXPECT_EQ(setup.output, "Test Saver has been installed into " + target.App() + ".\n");

    const std::string windows = target.Windows(), app = target.App();
    for (const char* program : {"glowmar", "bins42.exe", "vexorin.exe"})
        EXPECT_TRUE(Executable(windows + "/" + program)) << program;
    for (const std::string& file : {windows + "/ssicon.xpm", windows + "/glowmar.lir", app + "/readme.txt", app + "/Sunset.JPG",
                                    app + "/beach.gif", app + "/chime.wav"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_FALSE(fs::exists(app + "/sunset.jpg")) << "the picture keeps the name the list gives";
    // ImgDir must point at the app folder the pictures went to, with a trailing slash.
    EXPECT_EQ(platform::ReadProfileString("GLOWMAR", "ImgDir", 4096, windows + "/GLOWMAR.INI"), app + "/");
    EXPECT_EQ(platform::ReadProfileString("GLOWMAR", "DelayOption", 81, windows + "/GLOWMAR.INI"), "3");
    // Setup makes the engine the desktop's screen saver; the removal below must empty this value
    // again.
    EXPECT_EQ(ScreenSaver(), windows + "/glowmar");

    const std::string menus = target.Home() + "/.local/share/applications";
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(menus)) entries.push_back(entry.path().string());
    // directory_iterator gives no fixed order, so the names are sorted; entries[2], [3] and [4]
    // below are the uninstall, web-site and password entries in that sorted order.
    std::sort(entries.begin(), entries.end());
    ASSERT_EQ(entries.size(), 5u);
    for (const std::string& entry : entries) {
        const platform::ProcessResult valid = platform::RunProcess({"desktop-file-validate", entry}, {}, kLimit);
        EXPECT_EQ(valid.status, 0) << entry << "\n" << valid.output;
    }
    const std::string uninstall = ReadText(entries[2]);
    EXPECT_NE(uninstall.find("Name=Uninstall Test Saver\n"), std::string::npos) << uninstall;
    // The title holds a blank, so Exec must quote it as a single argument.
    EXPECT_NE(uninstall.find("Exec=" + windows + "/bins42.exe \"Test Saver\"\n"), std::string::npos) << uninstall;
    const std::string site = ReadText(entries[3]);
    EXPECT_NE(site.find("Type=Link\n"), std::string::npos) << site;
    EXPECT_NE(site.find("URL=https://example.org/savers?a=1&b=100%\n"), std::string::npos) << site;
    // A Link entry carries a URL and no Exec line.
    EXPECT_EQ(site.find("Exec="), std::string::npos);
    const std::string password = ReadText(entries[4]);
    EXPECT_NE(password.find("Name=Change screen saver password\n"), std::string::npos) << password;
    EXPECT_NE(password.find("Exec=" + windows + "/glowmar /a\n"), std::string::npos) << password;
    const std::string id = fs::path(entries[0]).stem().string();
    // The menu file and the directory entry share one name, taken from the sorted first entry's
    // stem without its last two characters; the menu must parse as XML.
    const std::string menu = target.Home() + "/.config/menus/applications-merged/" + id.substr(0, id.size() - 2) + ".menu";
    const platform::ProcessResult xml = platform::RunProcess({"xmllint", "--noout", menu}, {}, kLimit);
    EXPECT_EQ(xml.status, 0) << menu << "\n" << xml.output;
    const std::string directory = target.Home() + "/.local/share/desktop-directories/" + id.substr(0, id.size() - 2) + ".directory";
    EXPECT_EQ(platform::RunProcess({"desktop-file-validate", directory}, {}, kLimit).status, 0) << directory;

    // The record is read before removal so that each path it names can be checked again
    // afterwards.
    const std::optional<setup::InstallRecord> record = setup::ReadInstallRecord(setup::InstallRecordPath("Test Saver"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->files.size(), 19u) << "10 files of the list, 5 entries, the directory entry, the menu, the host and its autostart entry";
    // The screen-saver host, shared by every saver, starts at log-in.
    const std::string autostart = target.Home() + "/.config/autostart/glowmar-idlehost.desktop";
    EXPECT_EQ(platform::RunProcess({"desktop-file-validate", autostart}, {}, kLimit).status, 0) << ReadText(autostart);
    EXPECT_NE(ReadText(autostart).find("Exec=" + windows + "/idlehost\n"), std::string::npos) << ReadText(autostart);
    // The host must sit in the Windows folder beside the engine, where the autostart entry runs it
    // from.
    EXPECT_TRUE(Executable(windows + "/idlehost"));

    const std::vector<std::string> installed = target.Tree();
    const platform::ProcessResult kept = RunUninstaller(target, "Test Saver", "\n");
    // Enter alone at the [y/N] prompt means no, which gives status 1 and leaves every file in
    // place.
    EXPECT_EQ(kept.status, 1) << kept.output;
    EXPECT_EQ(kept.output, "Remove Test Saver and the files it installed? [y/N] Nothing was removed.\n");
    EXPECT_EQ(target.Tree(), installed);

    const platform::ProcessResult removal = RunUninstaller(target, "Test Saver", "y\n");
    ASSERT_EQ(removal.status, 0) << removal.output;
    EXPECT_EQ(removal.output, "Remove Test Saver and the files it installed? [y/N] Test Saver has been removed.\n");
    for (const setup::InstalledFile& file : record->files) EXPECT_FALSE(fs::exists(file.path)) << file.path;
    // Only the desktop's own store stays, which setup opened and did not make for this saver alone.
    std::vector<std::string> after = target.Tree();
    std::erase(after, windows + "/registry.ini");
    EXPECT_EQ(after, before);
    // An empty string, not "(none)": the removal empties the value and leaves it in the store.
    EXPECT_EQ(ScreenSaver(), "");
}

// A second package for another saver is installed without input over the first; it must be refused
// with status 1, naming the settings file and its owner, before anything is written.
TEST(SetupPackage, SilentSetupNeverReplacesAnotherSaversFiles) {
    InstallTarget target;
    ASSERT_EQ(RunProgram(target, {target.MakePackage("first", OtherSaver("First Saver", "~/first")) + "/setup.exe"}).status, 0);
    const std::string settings = ReadText(target.Windows() + "/GLOWMAR.INI");
    const std::vector<std::string> installed = target.Tree();

    const platform::ProcessResult second =
        RunProgram(target, {target.MakePackage("second", OtherSaver("Second Saver", "~/second")) + "/setup.exe"});
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.output.find("a silent installation never replaces files of another saver"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find(target.Windows() + "/GLOWMAR.INI (belongs to the installed saver First Saver)"), std::string::npos)
        << second.output;
    // The engine it would place holds the same bytes: sharing it replaces nothing.
    EXPECT_EQ(second.output.find(target.Windows() + "/glowmar "), std::string::npos) << second.output;
    // An unchanged tree shows that the conflict check runs before any file is placed.
    EXPECT_EQ(target.Tree(), installed) << "nothing written";
    // The first saver's settings keep their bytes, not just their name.
    EXPECT_EQ(ReadText(target.Windows() + "/GLOWMAR.INI"), settings);
}

TEST(SetupPackage, AMissingLibraryIsNamedWithItsPackageAndTheInstallationIsIncomplete) {
    InstallTarget target;
    PackageOptions options;
    options.engine = SETUP_ENGINE_WITHOUT_LIBRARY;
    // Each line pairs a library file with the Debian package that provides it; the message below
    // repeats both, along with the apt-get command.
    options.engineLibraries = "libsetup_missing_library.so setup-missing-library\n";
    const std::string package = target.MakePackage("package", options);
    const platform::ProcessResult setup = RunProgram(target, {package + "/setup.exe"});
    // Status 2, not 1: the files are in place, but the engine cannot start.
    EXPECT_EQ(setup.status, 2);
    EXPECT_EQ(Lines(setup.output),
              (std::vector<std::string>{"The installation is incomplete: the screen saver " + target.Windows() +
                                            "/glowmar does not start, because these shared libraries are missing:",
                                        "  libsetup_missing_library.so (Debian package setup-missing-library)",
                                        "Install them with:", "  sudo apt-get install setup-missing-library"}));
    EXPECT_TRUE(fs::exists(setup::InstallRecordPath("Test Saver"))) << "what arrived can be removed";
}

// A Wayland desktop lets no other program start a screen saver or lock the screen: the saver is
// installed without the host, and the one message and the exit status say so.
TEST(SetupPackage, OnAWaylandDesktopNoHostIsInstalledAndTheSetupSaysWhy) {
    InstallTarget target;
    const std::string package = target.MakePackage("package");
    std::vector<std::string> wayland = target.Environment();
    // std::erase removes only an entry that is exactly "XDG_SESSION_TYPE=", the empty value; the
    // wayland value is then appended.
    std::erase(wayland, "XDG_SESSION_TYPE=");
    wayland.push_back("XDG_SESSION_TYPE=wayland");

    // RunProcess is called directly because RunProgram always uses the target's own environment.
    const platform::ProcessResult setup = platform::RunProcess({package + "/setup.exe"}, wayland, kLimit);

    EXPECT_EQ(setup.status, 2);
    // A single line of output: the Wayland notice is the only message.
    EXPECT_EQ(Lines(setup.output).size(), 1u) << setup.output;
    EXPECT_TRUE(setup.output.starts_with("Test Saver has been installed into " + target.App() + ", but it cannot work as a "
                                         "screen saver here: this desktop (a Wayland session) lets no other program start a "
                                         "screen saver or lock the screen."))
        << setup.output;
    EXPECT_FALSE(fs::exists(target.Home() + "/.config/autostart/glowmar-idlehost.desktop"));
    EXPECT_FALSE(fs::exists(target.Windows() + "/idlehost"));
    // The saver itself is still installed and runnable.
    EXPECT_TRUE(Executable(target.Windows() + "/glowmar"));
}

}  // namespace
}  // namespace setuptest
