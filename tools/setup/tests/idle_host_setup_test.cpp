// The screen-saver host's part of the setup and of the uninstaller, run in this process.
#include "platform/files/registry_store.h"
#include "platform/files/whole_file.h"
#include "platform/runtime/process.h"
#include "tools/idlehost/host_files.h"
#include "tools/setup/idle_host_setup.h"
#include "tools/setup/install_record.h"
#include "tools/setup/tests/package_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace setuptest {
namespace {

namespace fs = std::filesystem;

class RecordingDialog : public setup::UserDialog {
public:
    std::vector<std::string> told;
    bool AskFolder(const setup::FolderQuestion&, std::string&, const setup::FolderCheck&) override { return false; }
    bool Confirm(const std::string&) override { return false; }
    bool Prompt(const std::string&) override { return false; }
    void Tell(const std::string& text, bool) override { told.push_back(text); }
};

void WriteStore(const InstallTarget& target, const platform::RegistryValues& values) {
    fs::create_directories(target.Windows());
    ASSERT_TRUE(platform::ReplaceFileAtomically(platform::RegistryStorePath(), platform::RegistryStoreBytes(values), 0600));
}

std::string DesktopValue(const char* name) {
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    return key ? key->QueryText(name).value_or("(none)") : "(no store)";
}

TEST(IdleHostSetup, TheScreenSaverIsSwitchedOnWhereTheDesktopHasNoValueAndTheUsersValuesStay) {
    struct Case {
        const char* what;
        platform::RegistryValues store;
        std::string active, timeOut;
    };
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
        RecordingDialog dialog;

        setup::SetUpIdleHost(package, "Test Saver", dialog);

        EXPECT_EQ(DesktopValue("ScreenSaveActive"), c.active);
        EXPECT_EQ(DesktopValue("ScreenSaveTimeOut"), c.timeOut);
        EXPECT_TRUE(fs::is_regular_file(idlehost::HostProgramPath()));
        EXPECT_TRUE(fs::is_regular_file(idlehost::AutostartEntryPath()));
        // A locker of the desktop (or of the test beside this one) may run meanwhile: that notice is its own.
        std::erase_if(dialog.told, [](const std::string& text) { return text.starts_with("This desktop runs its own"); });
        EXPECT_TRUE(dialog.told.empty()) << dialog.told.front();
    }
}

TEST(IdleHostSetup, ADesktopsOwnLockerIsNamedOnceAndLeftAsItIs) {
    InstallTarget target;
    const std::string package = target.MakePackage("package");
    const std::string locker = target.Temp().File("xss-lock");
    fs::copy_file("/bin/sleep", locker);
    std::optional<platform::ChildProcess> running = platform::StartProcess({locker, "60"});
    ASSERT_TRUE(running);
    RecordingDialog dialog;

    setup::SetUpIdleHost(package, "Test Saver", dialog);
    running->Terminate();

    EXPECT_EQ(dialog.told, (std::vector<std::string>{"This desktop runs its own screen saver or locker: xss-lock. It stays "
                                                     "as set: when the desktop is idle, both it and Test Saver will start."}));
}

TEST(IdleHostSetup, APackageWithoutTheHostSaysTheSaverWillNotStartByItself) {
    InstallTarget target;
    const std::string package = target.MakePackage("package");
    fs::remove(package + "/glowmar1.cab");
    RecordingDialog dialog;

    setup::SetUpIdleHost(package, "Test Saver", dialog);

    ASSERT_EQ(dialog.told.size(), 1u);
    EXPECT_TRUE(dialog.told[0].starts_with("Test Saver will not start by itself")) << dialog.told[0];
    EXPECT_FALSE(fs::exists(idlehost::AutostartEntryPath()));
}

TEST(IdleHostSetup, TheHostGoesOnlyWithTheLastSaver) {
    InstallTarget target;
    RecordingDialog dialog;
    setup::SetUpIdleHost(target.MakePackage("package"), "Test Saver", dialog);
    setup::InstallRecord other;
    other.saver = "Other Saver";
    ASSERT_TRUE(setup::WriteInstallRecord(setup::InstallRecordPath(other.saver), other));

    setup::RemoveIdleHostAfterLastSaver();
    EXPECT_TRUE(fs::exists(idlehost::AutostartEntryPath())) << "another saver is still installed";

    fs::remove(setup::InstallRecordPath(other.saver));
    setup::RemoveIdleHostAfterLastSaver();
    EXPECT_FALSE(fs::exists(idlehost::AutostartEntryPath()));
    EXPECT_FALSE(fs::exists(idlehost::AutostartFolder()));
    EXPECT_FALSE(fs::exists(idlehost::HostProgramPath()));
}

}  // namespace
}  // namespace setuptest
