// A package built by the wizard's own forms and installed as a user does: a build of every kind
// from five pictures (texts on two, a sound on one, a wallpaper chosen, a web update), installed
// with a fresh home, cache and Windows folder (the Directory and CD package's setup.exe run, the
// installer run on the terminal, the zip file unzipped first, the floppy set's first disk run with
// its disks changed as it asks), every installed file compared with the project's, the installed
// saver shown on the X server with its settings and About windows, its menu entries, and its
// uninstaller, which leaves nothing of what was installed. An images-only package of each kind
// holds the pictures alone. A picture folder that cannot be written makes a Directory package too.
#include "tests/wizard_x11/package_install_fixture.h"

namespace {

using namespace testsupport::package_install;

TEST_P(PackageInstall, TheInstalledSaverShowsTheProjectAndItsUninstallerLeavesNothing) {
    const wizard::DestinationKind kind = GetParam();
    const std::string kindName = KindName(kind);
    wizard::StatusWin* status = nullptr;
    if (kind == wizard::DestinationKind::Floppy) {
        InstallFloppySet(status);
    } else {
        status = Create(kind, kindName);
        if (kind == wizard::DestinationKind::Directory || kind == wizard::DestinationKind::Cd)
            InstallFolderPackage(kind == wizard::DestinationKind::Cd);
        else
            InstallPackedPackage(kind == wizard::DestinationKind::Zip);
    }
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->OKButton->isEnabled());
    if (HasFatalFailure()) return;

    const std::string app = temp.File("user/.local/share/savers/Coast Views");
    const std::string windows = temp.File("user/windows");
    ExpectTheProjectInstalled(app, windows);
    // The picture the maker chose is the desktop's wallpaper, centred.
    EXPECT_EQ(DesktopValue("Wallpaper"), app + "/" + kPictures[3]);
    EXPECT_EQ(DesktopValue("TileWallpaper"), "0");
    bool menu = false;
    for (const auto& entry : fs::directory_iterator(temp.File("user/.local/share/applications")))
        menu = menu || ReadText(entry.path().string()).find("Name=Coast Views") != std::string::npos;
    EXPECT_TRUE(menu);

    // The show: the first picture at the screen's centre, whole, with its header over it.
    std::optional<platform::ChildProcess> started = platform::StartProcess({windows + "/glowmar", "/s"});
    ASSERT_TRUE(started);
    testsupport::RunningEngine show(std::move(*started));
    const std::string shot = std::string(WIZARD_SCREENSHOT_DIR) + "/package-show-" + kindName + ".png";
    const bool shown = testsupport::WaitUntil(
        [&] {
            x.Screenshot(shot);
            const QImage screen(QString::fromStdString(shot));
            const int x0 = screen.width() / 2, y0 = screen.height() / 2;
            const auto colour = [&](int dx, int dy) { return screen.pixel(x0 + dx, y0 + dy) | 0xFF000000u; };
            for (const QPoint& p : {QPoint(0, 0), QPoint(-125, 100), QPoint(125, 100), QPoint(-125, 50), QPoint(125, 50)})
                if (colour(p.x(), p.y()) != kColours[0]) return false;
            int lettering = 0;
            for (int dy = -120; dy < -60; ++dy)
                for (int dx = -125; dx <= 125; ++dx) lettering += colour(dx, dy) == 0xFFFFFFFFu;
            return lettering > 50;
        },
        30s);
    EXPECT_TRUE(shown) << "see " << shot;
    show.Terminate();

    // The settings window of the installed saver, and its About window.
    std::optional<platform::ChildProcess> configure = platform::StartProcess({windows + "/glowmar", "/c"});
    ASSERT_TRUE(configure);
    testsupport::RunningEngine settingsWindow(std::move(*configure));
    ASSERT_TRUE(x.WaitForWindow("Options"));
    std::this_thread::sleep_for(400ms);
    x.Screenshot(std::string(WIZARD_SCREENSHOT_DIR) + "/package-settings-" + kindName + ".png");
    x.PointInto("Options");
    x.Key("a", true);  // &About ...
    EXPECT_TRUE(x.WaitForWindow("About"));
    std::this_thread::sleep_for(400ms);
    x.Screenshot(std::string(WIZARD_SCREENSHOT_DIR) + "/package-about-" + kindName + ".png");
    settingsWindow.Terminate();

    // The uninstaller takes back everything the setup listed.
    const std::optional<setup::InstallRecord> record =
        setup::ReadInstallRecord(windows + "/uninstall/Coast Views.lst");
    ASSERT_TRUE(record);
    // On the terminal, so its last word needs no click: the only saver there is, after its question.
    std::string said;
    EXPECT_EQ(RunOnTerminal(windows + "/bins42.exe", [](int) {}, said), 0) << said;
    EXPECT_THAT(said, HasSubstr("Remove Coast Views and the files it installed? [y/N] "));
    for (const setup::InstalledFile& file : record->files) EXPECT_FALSE(fs::exists(file.path)) << file.path;
    EXPECT_FALSE(fs::exists(app));
    EXPECT_EQ(DesktopValue("Wallpaper"), "") << "the desktop's own wallpaper is back";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PackageInstall,
                         ::testing::Values(wizard::DestinationKind::Directory, wizard::DestinationKind::Cd,
                                           wizard::DestinationKind::SelfExtracting, wizard::DestinationKind::Zip,
                                           wizard::DestinationKind::Floppy),
                         [](const auto& info) { return std::string(KindName(info.param)); });

// An images-only package of each kind: the pictures alone, under their own names,
// where the receiver takes them from (the folder the installer was told, the package folder).
class ImagesOnlyPackage : public PackageInstall {};

TEST_P(ImagesOnlyPackage, HoldsEveryPictureAndSetsNothingUp) {
    const wizard::DestinationKind kind = GetParam();
    state.settings.ImagesOnly = -1;
    wizard::StatusWin* status = nullptr;
    // By default the installer puts the pictures where the project's saver is installed.
    std::string folder = temp.File("user/.local/share/savers/Coast Views");
    std::vector<std::string> extra;
    if (kind == wizard::DestinationKind::Floppy) {
        InstallFloppySet(status);
    } else {
        status = Create(kind, std::string("images-only-") + KindName(kind));
        ASSERT_TRUE(messages.Shown().empty()) << messages.Texts()[0];
        if (kind == wizard::DestinationKind::Directory || kind == wizard::DestinationKind::Cd) {
            folder = temp.File(kind == wizard::DestinationKind::Cd ? "base/output/CDImage" : "base/output/GLOWMAR");
            extra = {".pelmora-package"};
            if (kind == wizard::DestinationKind::Cd) extra.insert(extra.end(), {"autorun.inf", "ssicon.ico"});
            BecomeTheUser();
        } else {
            InstallPackedPackage(kind == wizard::DestinationKind::Zip);
        }
    }
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->windowTitle(), "File Copying Complete.");
    if (HasFatalFailure()) return;
    std::vector<std::string> expected = extra;
    for (const char* name : kPictures) {
        // Under its own name.
        expected.push_back(name);
        EXPECT_EQ(ReadText(folder + "/" + name), ReadText(temp.File(std::string("pictures/") + name))) << name;
    }
    EXPECT_EQ(Names(folder), SortedNames(expected));
    // Nothing was set up: no settings, no menu entry, no engine.
    EXPECT_TRUE(fs::is_empty(temp.File("user/windows")));
    EXPECT_FALSE(fs::exists(temp.File("user/.local/share/applications")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ImagesOnlyPackage,
                         ::testing::Values(wizard::DestinationKind::Directory, wizard::DestinationKind::Cd,
                                           wizard::DestinationKind::SelfExtracting, wizard::DestinationKind::Zip,
                                           wizard::DestinationKind::Floppy),
                         [](const auto& info) { return std::string(KindName(info.param)); });

// A picture folder on a CD or a share: the image-folder page's Next and the build only read it,
// and the package installs a saver that shows its pictures. Write permission is taken away, and
// the list's name is taken by a folder so that even root cannot write it there.
class ReadOnlyPictures : public PackageInstall {};

TEST_F(ReadOnlyPictures, MakeADirectoryPackageThatInstallsAndShows) {
    const std::string pictures = temp.File("pictures");
    fs::create_directories(pictures + "/imglist.dat");
    const auto contents = [&] {
        std::vector<std::pair<std::string, fs::file_time_type>> found;
        for (const auto& entry : fs::directory_iterator(pictures)) found.emplace_back(entry.path().filename(), entry.last_write_time());
        std::sort(found.begin(), found.end());
        return found;
    };
    const auto before = contents();
    const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(pictures, writable, fs::perm_options::remove);
    const std::shared_ptr<void> writableAgain(nullptr, [&](void*) { fs::permissions(pictures, fs::perms::owner_write, fs::perm_options::add); });

    wizard::ShowImageFolderPage(context);
    wizard::SelDir* page = forms.Get<wizard::SelDir>();
    ASSERT_NE(page, nullptr);
    page->Command1->click();
    ASSERT_TRUE(messages.Shown().empty()) << messages.Texts()[0];
    ASSERT_NE(forms.Get<wizard::IntUpdate>(), nullptr);
    forms.Get<wizard::IntUpdate>()->Unload();
    wizard::StatusWin* status = Create(wizard::DestinationKind::Directory, "read-only-pictures");
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(messages.Shown().empty()) << messages.Texts()[0];
    EXPECT_EQ(status->windowTitle(), "Screen Saver Creation Complete");
    EXPECT_EQ(contents(), before) << "nothing was written into the picture folder";

    const std::string package = temp.File("base/output/GLOWMAR");
    const std::string list = ReadText(temp.File("base/files/imglist.dat"));
    EXPECT_THAT(list, HasSubstr("\"bay.bmp,c:\\windows\\temp\\glowmar,bay.bmp,")) << "each file named as it is";
    EXPECT_EQ(ReadText(package + "/imglist.dat"), list);
    BecomeTheUser();
    const std::string copy = temp.File("user/Downloads/package");
    fs::create_directories(copy);
    fs::copy(package, copy, fs::copy_options::recursive);
    std::optional<platform::ChildProcess> setup = platform::StartProcess({copy + "/setup.exe"}, copy);
    ASSERT_TRUE(setup);
    int exitStatus = -1;
    ASSERT_TRUE(testsupport::WaitForEnd(*setup, 60s, exitStatus));
    ASSERT_EQ(exitStatus, 0);

    const std::string app = temp.File("user/.local/share/savers/Coast Views");
    EXPECT_EQ(ReadText(app + "/imglist.dat"), list);
    for (const char* name : kPictures) EXPECT_EQ(ReadText(app + "/" + name), ReadText(pictures + "/" + name)) << name;
    std::optional<platform::ChildProcess> started = platform::StartProcess({temp.File("user/windows/glowmar"), "/s"});
    ASSERT_TRUE(started);
    testsupport::RunningEngine show(std::move(*started));
    const std::string shot = std::string(WIZARD_SCREENSHOT_DIR) + "/package-show-read-only-pictures.png";
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
            x.Screenshot(shot);
            const QImage screen(QString::fromStdString(shot));
            if (screen.isNull()) return false;
            for (const QPoint& p : {QPoint(0, 0), QPoint(-125, 100), QPoint(125, -100)})
                if ((screen.pixel(screen.width() / 2 + p.x(), screen.height() / 2 + p.y()) | 0xFF000000u) != kColours[0]) return false;
            return true;
        },
        30s))
        << "the first picture is shown whole; see " << shot;
    show.Terminate();
}

}  // namespace
