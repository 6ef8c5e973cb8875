#pragma once
// A package built by the wizard's own forms from five pictures, and installed as a user does.
#include "platform/files/profile_file.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/runtime/process.h"
#include "tests/support/disk_drive.h"
#include "tests/support/engine_run.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_sounds.h"
#include "tests/wizard_x11/x11_driver.h"
#include "tools/setup/install_record.h"
#include "wizard/core/home_install.h"
#include "wizard/core/wizard_settings.h"
#include "wizard/pages/conf_sound_dialog.h"
#include "wizard/pages/destination_page.h"
#include "wizard/pages/int_update_page.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/sel_dir_page.h"
#include "wizard/pages/sel_text_dialog.h"
#include "wizard/pages/set_wp_dialog.h"
#include "wizard/pages/status_win.h"
#include "wizard/pages/wizard_startup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace testsupport::package_install {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

const QRgb kColours[] = {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200), qRgb(200, 200, 30), qRgb(30, 200, 200)};
// Named as a photographer names them: letters of both cases, a space, a name that is not ASCII.
const char* const kPictures[] = {"Alpine Lake.BMP", "bay.bmp", "Cliff K\xC3\xBCste.bmp", "DUNES.bmp", "estuary.Bmp"};
constexpr const char* kSound = "Harbour Bell.WAV";

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline bool Executable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IXUSR);
}

inline std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::string> SortedNames(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// The lines of a text, those starting with prefix left out.
inline std::vector<std::string> LinesBut(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with(prefix)) lines.push_back(line);
    return lines;
}

inline const char* KindName(wizard::DestinationKind kind) {
    switch (kind) {
        case wizard::DestinationKind::SelfExtracting: return "Exe";
        case wizard::DestinationKind::Zip: return "Zip";
        case wizard::DestinationKind::Floppy: return "Floppy";
        case wizard::DestinationKind::Directory: return "Directory";
        case wizard::DestinationKind::Cd: return "CD";
    }
    return "";
}

}  // namespace testsupport::package_install

// Found by the test framework beside the kind itself.
namespace wizard {
inline void PrintTo(DestinationKind kind, std::ostream* out) { *out << testsupport::package_install::KindName(kind); }
}  // namespace wizard

namespace testsupport::package_install {

// The prompts of the installer on the terminal, by how they end.
constexpr const char* kDiskPrompt = "Press Enter when ready, or type c to cancel: ";
constexpr const char* kQuestion = " [y/N] ";
constexpr const char* kFolderPrompt = "or type another folder: ";

// Runs program with no display, answering as the receiver does on the terminal: yes to each
// question, Enter to the folder offered, and each disk request with that disk inserted first.
// The exit status, -1 when it did not end by itself; said gets all it wrote.
inline int RunOnTerminal(const std::string& program, const std::function<void(int disk)>& insertDisk, std::string& said) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromStdString(program), {});
    if (!process.waitForStarted()) return -1;
    std::size_t answered = 0;
    for (int answers = 0; answers < 50;) {
        said += process.readAll().toStdString();
        std::size_t at = std::string::npos;
        const char* prompt = nullptr;
        for (const char* ending : {kDiskPrompt, kQuestion, kFolderPrompt})
            if (const std::size_t found = said.find(ending, answered); found < at) {
                at = found;
                prompt = ending;
            }
        if (prompt) {
            if (prompt == kDiskPrompt) {
                const std::size_t request = said.rfind("Please insert disk #", at);
                if (request != std::string::npos && request >= answered) insertDisk(std::stoi(said.substr(request + 20)));
            }
            process.write(prompt == kQuestion ? "y\n" : "\n");
            answered = at + std::string(prompt).size();
            ++answers;
            continue;
        }
        if (process.state() == QProcess::NotRunning || !process.waitForReadyRead(60000)) break;
    }
    const bool ended = process.state() == QProcess::NotRunning || process.waitForFinished(60000);
    said += process.readAll().toStdString();
    if (!ended) process.kill();
    return ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

class PackageBuild : public ::testing::Test {
protected:
    PackageBuild() {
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
            // Grain along the sides, as a photograph has, so that packing does not shrink them away.
            std::minstd_rand grain(static_cast<unsigned>(i + 1));
            for (int y = 0; y < picture.height(); ++y)
                for (int x : {0, picture.width() - 30})
                    for (int dx = 0; dx < 30; ++dx) picture.setPixel(x + dx, y, grain() | 0xFF000000u);
            EXPECT_TRUE(picture.save(QString::fromStdString(temp.File(std::string("pictures/") + kPictures[i])), "BMP"));
        }
        testsupport::WriteBytes(temp.File(std::string("sounds/") + kSound), testsupport::WaveFile(testsupport::SquareWaveSamples(200)));
        const std::string settings = wizard::WizardSettingsFile(temp.WindowsFolder() + "/");
        std::ofstream(settings, std::ios::app) << "SilentInstallation=1\n";

        EXPECT_FALSE(wizard::ReadStartupKeys(state.startup));
        EXPECT_FALSE(wizard::LoadStartupRecord(state.startup));
        wizard::ReadWizardSettings(state.settings, state.startup.WindowsDir);
        state.startup.Project.SaverName = "Coast Views";
        state.startup.Project.AboutLines[0] = "Five places by the sea";
        state.startup.Project.InstallDir = "~/.local/share/savers/Coast Views";
        state.startup.Project.StartMenuLink = 0;
        state.settings.ImageDir = temp.File("pictures/");
        state.settings.DelayOption = 180;
        state.settings.ImgOrder = 1;  // alphabetical: the first picture is known
        // A web update from an address where nothing answers: the show goes on without it.
        state.settings.IntUpdateFlag = 1;
        state.settings.IntUpdateFreq = 3;
        state.settings.IntUpdateLoc = "http://127.0.0.1:9/coast/";
        state.startup.Project.SettingsLines[0] = "Pictures of the coast";
        state.build.ImageCount = 5;
        state.build.DiskCount = 1;
        // The sound chosen for one picture in the sound dialog.
        wizard::ShowSoundDialog(context, wizard::PageImage{temp.File("pictures"), "bay.bmp"});
        wizard::ConfSound* sound = forms.Get<wizard::ConfSound>();
        EXPECT_NE(sound, nullptr);
        if (sound) {
            sound->Text1->setText(QString::fromStdString(temp.File(std::string("sounds/") + kSound)));
            sound->Command1->click();
        }
        EXPECT_EQ(state.sound.SoundCount, 1);
        // Texts on two pictures, in bright white, as the text dialog stores them.
        EnterText(kPictures[0], &wizard::SelText::Header, "High up");
        EnterText(kPictures[2], &wizard::SelText::Footer, "Steep drop");
        // One picture becomes the desktop's wallpaper when the saver is installed.
        wizard::ShowWallpaperDialog(context, wizard::PageImage{temp.File("pictures"), kPictures[3]});
        if (wizard::SetWP* wallpaper = forms.Get<wizard::SetWP>()) {
            wallpaper->Check3->SetValue(1);
            wallpaper->Command1->click();
        }
        EXPECT_EQ(state.settings.WPFileName, kPictures[3]);
    }

    void EnterText(const char* picture, wizard::SelText::TextBlockControls wizard::SelText::*block, const char* line) {
        wizard::ShowTextDialog(context, wizard::PageImage{temp.File("pictures"), picture});
        wizard::SelText* dialog = forms.Get<wizard::SelText>();
        ASSERT_NE(dialog, nullptr);
        (dialog->*block).Text[0]->setText(line);
        (dialog->*block).FontColor->SetListIndex(15);
        (dialog->*block).FontSize->SetText("28");
        dialog->Command1->click();
        EXPECT_EQ(forms.Get<wizard::SelText>(), nullptr) << "the dialog took the text";
    }

    ~PackageBuild() override {
        forms.End(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The user's side: another home and Windows folder, no offscreen platform for the programs.
    void BecomeTheUser() {
        fs::create_directories(temp.File("user/windows"));
        setenv("HOME", temp.File("user").c_str(), 1);
        setenv("WINDIR", temp.File("user/windows").c_str(), 1);
        setenv("XDG_CACHE_HOME", temp.File("user/.cache").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_CURRENT_DESKTOP");  // the wallpaper goes no further than this machine's store
        unsetenv("QT_QPA_PLATFORM");
    }

    // Create pressed on the destination page with the kind chosen; the progress window at the end.
    wizard::StatusWin* Create(wizard::DestinationKind kind, const std::string& shotName) {
        wizard::ShowDestinationPage(context);
        wizard::Form2& page = *forms.Get<wizard::Form2>();
        page.DestList->SetListIndex(static_cast<int>(kind));
        page.Command1->click();
        wizard::StatusWin* status = forms.Get<wizard::StatusWin>();
        if (status)
            status->grab().save(QString::fromStdString(std::string(WIZARD_SCREENSHOT_DIR) + "/package-status-" + shotName + ".png"));
        return status;
    }

    // The installer run on the terminal from where it is; nothing of its own is left in the cache.
    void RunInstaller(const std::string& installer, const std::function<void(int disk)>& insertDisk = {}) {
        std::string said;
        EXPECT_EQ(RunOnTerminal(installer, insertDisk ? insertDisk : [](int) { ADD_FAILURE() << "a disk asked for"; }, said), 0)
            << said;
        EXPECT_THAT(said, HasSubstr("This program will"));
        const std::string cache = temp.File("user/.cache");
        EXPECT_TRUE(!fs::exists(cache) || fs::is_empty(cache)) << testing::PrintToString(Names(cache));
    }

    std::string Output() const { return temp.File("base/output"); }

    // A value of the user's desktop settings as the registry store holds it.
    std::string DesktopValue(const char* name) const {
        return platform::ReadProfileString("Control Panel\\Desktop", name, 4096, temp.File("user/windows/registry.ini"));
    }

    // Each file of the project where the receiver's saver has it, byte for byte, under the names
    // the project gives them; the settings as built, but for the folder the pictures went to.
    void ExpectTheProjectInstalled(const std::string& app, const std::string& windows) {
        EXPECT_EQ(Names(app), SortedNames({kPictures[0], kPictures[1], kPictures[2], kPictures[3], kPictures[4], kSound, "readme.txt"}));
        for (const char* name : kPictures)
            EXPECT_EQ(ReadText(app + "/" + name), ReadText(temp.File(std::string("pictures/") + name))) << name;
        EXPECT_EQ(ReadText(app + "/" + kSound), ReadText(temp.File(std::string("sounds/") + kSound)));
        EXPECT_EQ(ReadText(windows + "/glowmar.lir"), ReadText(temp.File("base/files/glowmar.lir")));
        const std::string built = ReadText(temp.File("base/files/GLOWMAR.INI"));
        const std::string installed = ReadText(windows + "/GLOWMAR.INI");
        for (const std::string& text : {std::string("High up"), std::string("Steep drop"), std::string("bay.bmp=") + kSound,
                                        std::string("WPFileName=") + kPictures[3], std::string("http://127.0.0.1:9/coast/")})
            EXPECT_THAT(built, HasSubstr(text));
        EXPECT_EQ(LinesBut(installed, "ImgDir="), LinesBut(built, "ImgDir="));
        EXPECT_THAT(installed, HasSubstr("\nImgDir=" + app + "/\n"));
        EXPECT_TRUE(Executable(windows + "/vexorin.exe"));
    }

    testsupport::TempFolder temp;
    testsupport::MessageBoxRecorder messages;
    testsupport::X11Driver x;
    platform::EventScheduler scheduler;
    wizard::WizardContext state;
    wizard::WizardForms forms{[](int) {}};
    wizard::PagesContext context{state, scheduler, forms};
};

class PackageInstall : public PackageBuild, public ::testing::WithParamInterface<wizard::DestinationKind> {
protected:
    // Builds the Directory or CD package and runs its setup.exe from a copy in the user's downloads.
    void InstallFolderPackage(bool cd) {
        ASSERT_TRUE(messages.Shown().empty()) << messages.Texts()[0];
        CheckPackageFolder(temp.File(cd ? "base/output/CDImage" : "base/output/GLOWMAR"), cd);
        BecomeTheUser();
        const std::string copy = temp.File("user/Downloads/package");
        fs::create_directories(copy);
        fs::copy(temp.File(cd ? "base/output/CDImage" : "base/output/GLOWMAR"), copy, fs::copy_options::recursive);
        std::optional<platform::ChildProcess> setup = platform::StartProcess({copy + "/setup.exe"}, copy);
        ASSERT_TRUE(setup);
        int status = -1;
        ASSERT_TRUE(testsupport::WaitForEnd(*setup, 60s, status));
        ASSERT_EQ(status, 0);
    }

    // Exactly the package's files, its programs executable.
    void CheckPackageFolder(const std::string& package, bool cd) {
        // The pictures keep their names.
        std::vector<std::string> expected = {".pelmora-package", "GLOWMAR.INI", kSound, "autorun.sh", "bins42.exe",
                                             "disk1.dat", "glowmar.lir", "glowmar1.cab", "glowmar3.cab", "readme.txt",
                                             "setup.exe", "setup.lst"};
        expected.insert(expected.end(), std::begin(kPictures), std::end(kPictures));
        if (cd) expected.insert(expected.end(), {"autorun.inf", "ssicon.ico"});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Names(package), expected);
        for (const char* program : {"setup.exe", "bins42.exe", "autorun.sh"})
            EXPECT_TRUE(Executable(package + "/" + program)) << program;
    }

    // The installer (and the zip file) alone in the output folder, the installer run by the user.
    void InstallPackedPackage(bool zip) {
        ASSERT_TRUE(messages.Shown().empty()) << messages.Texts()[0];
        const std::vector<std::string> packed = zip ? std::vector<std::string>{"glowmar.exe", "glowmar.zip"}
                                                    : std::vector<std::string>{"glowmar.exe"};
        EXPECT_EQ(Names(Output()), packed);
        BecomeTheUser();
        const std::string downloads = temp.File("user/Downloads");
        fs::create_directories(downloads);
        if (zip) {
            fs::copy(Output() + "/glowmar.zip", downloads);
            const platform::ProcessResult unzip = platform::RunProcess({"unzip", "-q", "glowmar.zip"}, {}, 60s, downloads);
            ASSERT_EQ(unzip.status, 0) << unzip.output;
        } else {
            fs::copy(Output() + "/glowmar.exe", downloads);
        }
        ASSERT_TRUE(Executable(downloads + "/glowmar.exe"));
        RunInstaller(downloads + "/glowmar.exe");
    }

    // The floppy set made on one drive whose disks the wizard's requests change, then installed
    // from its first disk, the disks changed again as the installer asks.
    void InstallFloppySet(wizard::StatusWin*& status) {
        const auto stubBytes = static_cast<std::int64_t>(fs::file_size(temp.File("base/xcdsfx32.bin")));
        testsupport::DiskDrive drive(temp, stubBytes + (state.settings.ImagesOnly ? 100000 : 300000));
        std::vector<std::string> asked;
        platform::SetMessageResponder([&](const platform::MessageRequest& request) {
            asked.push_back(request.text);
            if (request.text.starts_with("Please insert a blank floppy disk")) drive.Insert(1);
            if (request.text.starts_with("Please insert disk #")) drive.Insert(std::stoi(request.text.substr(20)));
            return asked.size() < 20 ? platform::MessageResult::Ok : platform::MessageResult::Cancel;
        });
        status = Create(wizard::DestinationKind::Floppy, "floppy");
        // Nothing more is to be asked.
        platform::SetMessageResponder([](const platform::MessageRequest& request) {
            ADD_FAILURE() << request.text;
            return platform::MessageResult::Cancel;
        });
        ASSERT_GE(asked.size(), 2u) << "the set spans two disks at least: " << testing::PrintToString(asked);
        EXPECT_EQ(asked[0], std::string("Please insert a blank floppy disk in drive a:.\r Label this disk as ") +
                                (state.settings.ImagesOnly ? "Screen Saver images" : "Coast Views") + " disk #1.");
        EXPECT_EQ(asked[1], "Please insert disk #2");
        drive.TakeOut();
        EXPECT_TRUE(Executable(drive.Disk(1) + "/glowmar.exe"));
        EXPECT_TRUE(fs::exists(drive.Disk(2) + "/glowmar.002"));
        EXPECT_TRUE(!fs::exists(Output()) || Names(Output()).empty()) << "no staging folder is left";

        BecomeTheUser();
        drive.Insert(1);
        std::vector<int> inserted;
        RunInstaller(drive.Path() + "/glowmar.exe", [&](int disk) {
            inserted.push_back(disk);
            drive.Insert(disk);
        });
        std::vector<int> expected;
        for (std::size_t disk = 2; disk <= asked.size(); ++disk) expected.push_back(static_cast<int>(disk));
        EXPECT_EQ(inserted, expected);
    }
};

}  // namespace testsupport::package_install
