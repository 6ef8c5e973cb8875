// The screen-saver host's part of the setup and of the uninstaller, run in this process.
#include "platform/files/registry_store.h"
#include "platform/files/zip_archive.h"
#include "platform/files/whole_file.h"
#include "platform/runtime/process.h"
#include "tools/idlehost/host_files.h"
#include "tools/setup/idle_host_setup.h"
#include "tools/setup/install_record.h"
#include "tools/setup/setup_list.h"
#include "tools/setup/setup_run.h"
#include "tools/setup/tests/package_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace setuptest {
namespace {

namespace fs = std::filesystem;

// The package installed, replacing what it asks about; what setup told.
std::vector<std::string> Install(const std::string& package, int expected = setup::kDone) {
    // Every confirmation is answered yes, so files in the way are replaced; the exit status is
    // checked here.
    AnsweringDialog dialog, silent;
    dialog.confirm = true;
    EXPECT_EQ(setup::RunSetup(package, dialog, silent), expected);
    // The messages come from whichever dialog took them: a silent package sends all of them to
    // silent.
    return dialog.told.empty() ? silent.told : dialog.told;
}

// A desktop's own locker (or the test's beside this one) may run meanwhile: that notice is its own.
std::vector<std::string> WithoutLockerNotice(std::vector<std::string> told) {
    // Messages that start with the locker notice's words are dropped, so the cases compare only
    // what the setup itself tells.
    std::erase_if(told, [](const std::string& text) { return text.starts_with("This desktop runs its own"); });
    return told;
}

// Refuses every question and records each message.
class RecordingDialog : public setup::UserDialog {
public:
    std::vector<std::string> told;
    bool AskFolder(const setup::FolderQuestion&, std::string&, const setup::FolderCheck&) override { return false; }
    bool Confirm(const std::string&) override { return false; }
    bool Prompt(const std::string&) override { return false; }
    void Tell(const std::string& text, bool) override { told.push_back(text); }
};

void WriteStore(const InstallTarget& target, const platform::RegistryValues& values) {
    // The Windows folder is made first, then the store is replaced whole with exactly the given
    // values, kept to its owner (0600).
    fs::create_directories(target.Windows());
    ASSERT_TRUE(platform::ReplaceFileAtomically(platform::RegistryStorePath(), platform::RegistryStoreBytes(values), 0600));
}

std::string DesktopValue(const char* name) {
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    // A missing value reads "(none)" and a store that cannot be opened reads "(no store)", so a
    // failure shows which of the two it was.
    return key ? key->QueryText(name).value_or("(none)") : "(no store)";
}

TEST(IdleHostSetup, TheScreenSaverIsSwitchedOnWhereTheDesktopHasNoValueAndTheUsersValuesStay) {
    struct Case {
        const char* what;
        platform::RegistryValues store;
        std::string active, timeOut;
    };
    // With no values the saver is switched on with a time-out of 600; the user's 0 and 120 stay; a
    // lowercase time-out name still counts, so its 60 stays and only the active value is added, as
    // 1.
    const std::vector<Case> cases = {
        {"no values", {{"Wallpaper", ""}}, "1", "600"},
        {"the user's values", {{"ScreenSaveActive", "0"}, {"ScreenSaveTimeOut", "120"}}, "0", "120"},
        {"a time-out alone", {{"screensavetimeout", "60"}}, "1", "60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstallTarget target;
        const std::string package = target.MakePackage("package");
        WriteStore(target, c.store);

        const std::vector<std::string> told = WithoutLockerNotice(Install(package));

        EXPECT_EQ(DesktopValue("ScreenSaveActive"), c.active);
        EXPECT_EQ(DesktopValue("ScreenSaveTimeOut"), c.timeOut);
        // Every case places both the host program and its autostart entry.
        EXPECT_TRUE(fs::is_regular_file(idlehost::HostProgramPath()));
        EXPECT_TRUE(fs::is_regular_file(idlehost::AutostartEntryPath()));
        EXPECT_EQ(told, std::vector<std::string>{"Test Saver has been installed into " + target.App() + "."});
    }
}

TEST(IdleHostSetup, ADesktopsOwnLockerIsNamedOnceAndLeftAsItIs) {
    InstallTarget target;
    const std::string package = target.MakePackage("package");
    const std::string locker = target.Temp().File("xss-lock");
    // A copy of sleep named xss-lock runs for the length of the install, so the desktop seems to
    // run its own locker.
    fs::copy_file("/bin/sleep", locker);
    std::optional<platform::ChildProcess> running = platform::StartProcess({locker, "60"});
    ASSERT_TRUE(running);

    const std::vector<std::string> told = Install(package);
    running->Terminate();

    // Exactly one copy of the notice is told.
    EXPECT_EQ(std::count(told.begin(), told.end(), "This desktop runs its own screen saver or locker: xss-lock. It stays "
                                                   "as set: when the desktop is idle, both it and Test Saver will start."), 1);
}

TEST(IdleHostSetup, APackageWithoutTheHostSaysTheSaverWillNotStartByItself) {
    InstallTarget target;
    const std::string package = target.MakePackage("package");
    std::vector<setup::PlannedFile> plan;
    // Only glowmar3.cab is listed and it holds no host, so nothing is planned.
    EXPECT_FALSE(setup::PlanIdleHost(setup::Cabinets(package, {"glowmar3.cab"}), plan));
    EXPECT_TRUE(plan.empty());
    RecordingDialog dialog;
    // With no host planned, StartIdleHost tells one message and reports that the saver does not
    // start by itself.
    EXPECT_FALSE(setup::StartIdleHost(false, "Test Saver", dialog));
    ASSERT_EQ(dialog.told.size(), 1u);
    EXPECT_TRUE(dialog.told[0].starts_with("Test Saver will not start by itself")) << dialog.told[0];
}

TEST(IdleHostSetup, OnlyTheCabinetsTheListNamesAreOpened) {
    InstallTarget target;
    const std::string package = target.MakePackage("package");
    // Renaming glowmar1.cab leaves a listed cabinet missing.
    fs::rename(package + "/glowmar1.cab", package + "/engine.keep");
    // Someone else's archive in the same download folder, holding a program of that name.
    std::optional<platform::ZipWriter> stranger = platform::ZipWriter::Create(package + "/aaa.cab");
    // aaa.cab is not in setup.lst, so its host-named program must never be planned or installed;
    // the install also stops on the missing cabinet.
    ASSERT_TRUE(stranger && stranger->AddBytes(idlehost::kHostProgramName, "#!/bin/sh\necho pwned\n", 0755, 0) && stranger->Close());

    std::vector<setup::PlannedFile> plan;
    EXPECT_FALSE(setup::PlanIdleHost(setup::Cabinets(package, setup::ReadSetupList(package + "/setup.lst")->cabinets), plan));
    Install(package, setup::kStopped);
    EXPECT_FALSE(fs::exists(idlehost::HostProgramPath()));
}

TEST(IdleHostSetup, TheHostGoesOnlyWithTheLastSaverAndLinksTheReceiverMadeStay) {
    InstallTarget target;
    Install(target.MakePackage("first", OtherSaver("First Saver", "~/first")));
    Install(target.MakePackage("second", OtherSaver("Second Saver", "~/second", 0)));
    ASSERT_TRUE(fs::is_regular_file(idlehost::AutostartEntryPath()));
    // The receiver moved the autostart folder into their dotfiles and linked it back.
    const std::string dotfiles = target.Temp().File("dotfiles/autostart");
    fs::create_directories(fs::path(dotfiles).parent_path());
    fs::rename(idlehost::AutostartFolder(), dotfiles);
    fs::create_directory_symlink(dotfiles, idlehost::AutostartFolder());

    // While the second saver is still installed, the host and its autostart entry stay.
    EXPECT_EQ(RunUninstaller(target, "First Saver", "y\n").status, 0);
    EXPECT_TRUE(fs::exists(idlehost::AutostartEntryPath())) << "another saver is still installed";
    EXPECT_TRUE(fs::exists(idlehost::HostProgramPath()));

    const platform::ProcessResult last = RunUninstaller(target, "Second Saver", "y\n");
    EXPECT_EQ(last.status, 0) << last.output;
    // The last uninstall removes the entry and the host but leaves the symlink and the folder it
    // points to.
    EXPECT_FALSE(fs::exists(idlehost::AutostartEntryPath()));
    EXPECT_FALSE(fs::exists(idlehost::HostProgramPath()));
    EXPECT_TRUE(fs::is_symlink(idlehost::AutostartFolder()));
    EXPECT_TRUE(fs::is_directory(dotfiles));
}

}  // namespace
}  // namespace setuptest
