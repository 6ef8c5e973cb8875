// A package built by the wizard's own forms and installed as a user does: a Directory and a CD
// build of five pictures (texts on two, a sound on one), the package's setup.exe run with a fresh
// home and Windows folder, the installed saver shown on the X server, its menu entries, and its
// uninstaller, which leaves nothing of what was installed.
#include "platform/forms/form_button.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_label.h"
#include "platform/runtime/process.h"
#include "tests/support/engine_run.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_sounds.h"
#include "tests/wizard_x11/x11_driver.h"
#include "tools/setup/install_record.h"
#include "wizard/core/home_install.h"
#include "wizard/core/wizard_settings.h"
#include "wizard/pages/destination_page.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/status_win.h"
#include "wizard/pages/wizard_startup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

const QRgb kColours[] = {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200), qRgb(200, 200, 30), qRgb(30, 200, 200)};
const char* const kPictures[] = {"Alpine.BMP", "bay.bmp", "cliff.bmp", "dunes.bmp", "estuary.bmp"};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool Executable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IXUSR);
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PackageInstall : public ::testing::TestWithParam<wizard::DestinationKind> {
protected:
    PackageInstall() {
        // The wizard's side: its Windows folder, its installed home and an earlier session's texts.
        setenv("HOME", temp.File("maker").c_str(), 1);
        fs::create_directories(temp.File("maker"));
        fs::create_directories(temp.WindowsFolder());
        wizard::HomeInstallation installed;
        std::string error;
        EXPECT_TRUE(wizard::InstallHome(temp.File("base"), SETUP_SUPPORT_FOLDER, temp.WindowsFolder() + "/", installed, error))
            << error;
        fs::create_directories(temp.File("pictures"));
        for (int i = 0; i < 5; ++i) {
            QImage picture(320, 240, QImage::Format_RGB32);
            picture.fill(kColours[i]);
            EXPECT_TRUE(picture.save(QString::fromStdString(temp.File(std::string("pictures/") + kPictures[i])), "BMP"));
        }
        testsupport::WriteBytes(temp.File("sounds/bell.wav"), testsupport::WaveFile(testsupport::SquareWaveSamples(200)));
        const std::string settings = wizard::WizardSettingsFile(temp.WindowsFolder() + "/");
        std::ofstream(settings, std::ios::app) << "SilentInstallation=1\n[TextRec]\nAlpine.BMP_HEADER_0=High up\n"
                                                  "cliff.bmp_FOOTER_0=Steep drop\n";

        EXPECT_FALSE(wizard::ReadStartupKeys(state.startup));
        EXPECT_FALSE(wizard::LoadStartupRecord(state.startup));
        wizard::ReadWizardSettings(state.settings, state.startup.WindowsDir);
        state.startup.Project.SaverName = "Coast Views";
        state.startup.Project.AboutLines[0] = "Five places by the sea";
        state.startup.Project.InstallDir = "~/.local/share/savers/Coast Views";
        state.startup.Project.StartMenuLink = 0;
        state.settings.ImageDir = temp.File("pictures/");
        state.settings.DelayOption = 180;
        state.build.ImageCount = 5;
        state.build.DiskCount = 1;
        // As the sound dialog leaves it.
        state.sound.SoundCount = 1;
        state.sound.SoundImageName[0] = "bay.bmp";
        state.sound.SoundFileName[0] = "bell.wav";
        state.sound.SoundFolder[0] = temp.File("sounds/");
    }

    ~PackageInstall() override {
        forms.End(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The user's side: another home and Windows folder, no offscreen platform for the programs.
    void BecomeTheUser() {
        fs::create_directories(temp.File("user/windows"));
        setenv("HOME", temp.File("user").c_str(), 1);
        setenv("WINDIR", temp.File("user/windows").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("QT_QPA_PLATFORM");
    }

    void Shot(const std::string& name) const {
        std::this_thread::sleep_for(300ms);
        x.Screenshot(std::string(WIZARD_SCREENSHOT_DIR) + "/package-" + name + ".png");
    }

    testsupport::TempFolder temp;
    testsupport::MessageBoxRecorder messages;
    testsupport::X11Driver x;
    platform::EventScheduler scheduler;
    wizard::WizardContext state;
    wizard::WizardForms forms{[](int) {}};
    wizard::PagesContext context{state, scheduler, forms};
};

TEST_P(PackageInstall, TheInstalledSaverShowsTheProjectAndItsUninstallerLeavesNothing) {
    const bool cd = GetParam() == wizard::DestinationKind::Cd;
    wizard::ShowDestinationPage(context);
    wizard::Form2& page = *forms.Get<wizard::Form2>();
    page.DestList->SetListIndex(static_cast<int>(GetParam()));
    page.Command1->click();
    ASSERT_TRUE(messages.Shown().empty()) << messages.Texts()[0];
    wizard::StatusWin* status = forms.Get<wizard::StatusWin>();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->OKButton->isEnabled());
    status->grab().save(QString::fromStdString(std::string(WIZARD_SCREENSHOT_DIR) + "/package-status-" + (cd ? "cd" : "dir") + ".png"));

    // Exactly the package's files, its programs executable.
    const std::string package = temp.File(cd ? "base/output/CDImage" : "base/output/GLOWMAR");
    std::vector<std::string> expected = {".pelmora-package", "GLOWMAR.INI", "alpine.bmp", "autorun.sh", "bay.bmp",
                                         "bell.wav", "bins42.exe", "cliff.bmp", "disk1.dat", "dunes.bmp", "estuary.bmp",
                                         "glowmar.lir", "glowmar1.cab", "glowmar3.cab", "readme.txt", "setup.exe", "setup.lst"};
    if (cd) expected.insert(expected.end(), {"autorun.inf", "ssicon.ico"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(package), expected);
    for (const char* program : {"setup.exe", "bins42.exe", "autorun.sh"}) EXPECT_TRUE(Executable(package + "/" + program)) << program;

    // The package travels to another account.
    BecomeTheUser();
    const std::string copy = temp.File("user/Downloads/package");
    fs::create_directories(copy);
    fs::copy(package, copy, fs::copy_options::recursive);
    std::optional<platform::ChildProcess> setup = platform::StartProcess({copy + "/setup.exe"}, copy);
    ASSERT_TRUE(setup);
    int status_ = -1;
    ASSERT_TRUE(testsupport::WaitForEnd(*setup, 60s, status_));
    ASSERT_EQ(status_, 0);

    const std::string app = temp.File("user/.local/share/savers/Coast Views");
    const std::string windows = temp.File("user/windows");
    // Installed under the names the setup list keeps.
    for (const char* name : {"Alpine.BMP", "bay.bmp", "cliff.bmp", "dunes.bmp", "estuary.bmp", "bell.wav"})
        EXPECT_TRUE(fs::exists(app + "/" + name)) << name;
    const std::string ini = ReadText(windows + "/GLOWMAR.INI");
    EXPECT_THAT(ini, HasSubstr("High up"));
    EXPECT_THAT(ini, HasSubstr("Steep drop"));
    EXPECT_THAT(ini, HasSubstr("bay.bmp=bell.wav"));
    EXPECT_THAT(ini, HasSubstr("ImgDir=" + app + "/"));
    EXPECT_TRUE(fs::exists(windows + "/glowmar.lir"));
    bool menu = false;
    for (const auto& entry : fs::directory_iterator(temp.File("user/.local/share/applications")))
        menu = menu || ReadText(entry.path().string()).find("Name=Coast Views") != std::string::npos;
    EXPECT_TRUE(menu);

    // The show: one of the pictures fills the screen's centre.
    std::optional<platform::ChildProcess> started = platform::StartProcess({windows + "/glowmar", "/s"});
    ASSERT_TRUE(started);
    testsupport::RunningEngine show(std::move(*started));
    const std::string shot = std::string(WIZARD_SCREENSHOT_DIR) + "/package-show-" + (cd ? "cd" : "dir") + ".png";
    bool shown = testsupport::WaitUntil(
        [&] {
            x.Screenshot(shot);
            const QImage screen(QString::fromStdString(shot));
            // The whole picture is there, not a transition's part of it.
            const int x0 = screen.width() / 2, y0 = screen.height() / 2;
            const QRgb centre = screen.pixel(x0, y0) | 0xFF000000u;
            for (const QPoint& p : {QPoint(x0 - 120, y0 - 90), QPoint(x0 + 120, y0 + 90), QPoint(x0 + 120, y0 - 90)})
                if ((screen.pixel(p) | 0xFF000000u) != centre) return false;
            return std::find(std::begin(kColours), std::end(kColours), centre) != std::end(kColours);
        },
        30s);
    EXPECT_TRUE(shown);
    show.Terminate();

    // The uninstaller takes back everything the setup listed.
    const std::optional<setup::InstallRecord> record =
        setup::ReadInstallRecord(windows + "/uninstall/Coast Views.lst");
    ASSERT_TRUE(record);
    // On the terminal, so its last word needs no click.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    std::optional<platform::ChildProcess> uninstall = platform::StartProcess({windows + "/bins42.exe", "Coast Views"});
    setenv("DISPLAY", display.c_str(), 1);
    ASSERT_TRUE(uninstall);
    ASSERT_TRUE(testsupport::WaitForEnd(*uninstall, 60s, status_));
    EXPECT_EQ(status_, 0);
    for (const setup::InstalledFile& file : record->files) EXPECT_FALSE(fs::exists(file.path)) << file.path;
    EXPECT_FALSE(fs::exists(app));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PackageInstall,
                         ::testing::Values(wizard::DestinationKind::Directory, wizard::DestinationKind::Cd),
                         [](const auto& info) { return info.param == wizard::DestinationKind::Cd ? "CD" : "Directory"; });

}  // namespace
