// The real pelmora on an X server, walked with keys and clicks: the whole road from the welcome
// page to the destination page, what it leaves in the wizard's files, and Cancel from every page.
#include "tests/wizard_x11/wizard_road_fixture.h"

namespace {

using namespace testsupport::wizard_road;

TEST_F(WizardRoad, TheWholeRoadLeavesTheChoicesInTheWizardsFiles) {
    // The image-folder page opens on the Windows folder while no folder was chosen before.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(temp.File("windows/Sea.bmp"))));
    ASSERT_TRUE(picture.copy(0, 0, 4, 4).save(QString::fromStdString(temp.File("windows/hills.BMP")), "BMP"));
    Start();
    Shot("welcome");
    x.PointInto(kWelcome);
    x.Key("a", true);  // &About
    ASSERT_TRUE(x.WaitForWindow(kAbout));
    Shot("about");
    x.PointInto(kAbout);
    x.Key("Return");
    ASSERT_TRUE(x.WaitForWindowGone(kAbout));
    x.PointInto(kWelcome);
    x.Key("Return");  // the default button, "&Next >"

    WalkFrom(1, kTextsPage, true);

    Shot("texts");
    x.Replace(kTexts, 2400, 390, "Road Saver");
    x.Replace(kTexts, 2000, 1920, "Made for the road");
    x.Replace(kTexts, 2000, 2280, "http://road.example/about");
    x.Click(kTexts, 600, 1920);   // line 1 into the Settings window
    x.Click(kTexts, 7980, 2280);  // line 2 is a link
    x.Key("n", true);             // &Next >

    ASSERT_TRUE(x.WaitForWindow(kWebLinks));
    Shot("web-links");
    x.Replace(kWebLinks, 5000, 750, "https://road.example/");
    x.Replace(kWebLinks, 2400, 2940, "Road site");  // ticks the menu item
    x.Replace(kWebLinks, 2400, 3360, "https://road.example/home");
    x.Key("n", true);  // &Next

    ASSERT_TRUE(x.WaitForWindow(kInstallFolder));
    Shot("install-folder");
    x.Click(kInstallFolder, kRoad[6].next.left, kRoad[6].next.top);

    ASSERT_TRUE(x.WaitForWindow(kDestination));
    Shot("destination");
    x.PointInto(kDestination);
    x.Key("Escape");  // Cancel: back to the welcome page
    ASSERT_TRUE(x.WaitForWindow(kWelcome));
    x.Click(kWelcome, kRoad[0].cancel.left, kRoad[0].cancel.top);
    ExpectEnded();

    const std::string base = temp.File("base");
    const std::string windows = temp.WindowsFolder();
    EXPECT_EQ(ReadText(temp.File("base/files/GLOWMAR.INI")), Expected("GLOWMAR.INI", base, windows));
    // The list's first line holds the date and time it was written.
    const std::string list = ReadText(temp.File("base/files/imglist.dat"));
    EXPECT_EQ(list.substr(list.find('\n') + 1), Expected("imglist.dat", base, windows));
    // The road's keys follow the packaging keys of the installation.
    EXPECT_EQ(ReadText(temp.File("windows/pelmora.ini")), installedSettings_ + Expected("pelmora.ini", base, windows));
    const saver::ProjectRecord record = Record();
    EXPECT_EQ(record.SaverName, "Road Saver");
    EXPECT_EQ(record.AboutLines[0], "Made for the road");
    EXPECT_EQ(record.AboutLines[1], "http://road.example/about");
    EXPECT_EQ(record.SettingsLines[0], "Made for the road");
    EXPECT_EQ(record.SettingsLines[1], "");
    EXPECT_EQ(record.LinkFlags[0], 0);
    EXPECT_EQ(record.LinkFlags[1], 1);
    EXPECT_EQ(record.LinkCount, 1);
    EXPECT_EQ(record.LinkUrls[1], "https://road.example/");
    EXPECT_EQ(record.WebSiteName, "Road site");
    EXPECT_EQ(record.WebSiteAddress, "https://road.example/home");
    EXPECT_EQ(record.StartMenuLink, 1);
    EXPECT_EQ(record.DesktopLink, 0);
    EXPECT_EQ(record.InstallDir, "~/.local/share/savers/Road Saver");
}

TEST_F(WizardRoad, CreateBuildsADirectoryPackageAndOkEndsTheWizard) {
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(temp.File("windows/Harbour.BMP"))));
    testsupport::OpenerRecorder opener(temp);
    Start();
    WalkTo(kDestinationPage);
    x.Click(kDestination, 2640 + 120 + 1500, 2400 + 60 + 157);  // the kind list opens
    for (int i = 0; i < 3; ++i) x.Key("Down");
    x.Key("Return");  // "Directory"
    Shot("destination-directory");
    x.Click(kDestination, kRoad[kDestinationPage].next.left, kRoad[kDestinationPage].next.top);  // &Create
    ASSERT_TRUE(x.WaitForWindow("Screen Saver Creation Complete"));
    Shot("build-complete");
    const std::string package = temp.File("base/output/GLOWMAR");
    for (const char* name : {"setup.exe", "setup.lst", "GLOWMAR.INI", "glowmar.lir", "Harbour.BMP"})
        EXPECT_TRUE(std::filesystem::exists(package + "/" + name)) << name;
    x.Click("Screen Saver Creation Complete", 1777 + 607, 2460 + 187);  // OK
    ExpectEnded();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !opener.Opened().empty(); }));
    EXPECT_EQ(opener.Opened(), package + "/\n");
}

TEST_F(WizardRoad, BackWalksTheRoadInReverse) {
    Start();
    WalkTo(kDestinationPage);
    for (std::size_t i = kDestinationPage; i > 1; --i) {
        x.Click(kRoad[i].title, kRoad[i].back.left, kRoad[i].back.top);
        ASSERT_TRUE(x.WaitForWindow(kRoad[i - 1].title)) << "back from " << kRoad[i].title;
        EXPECT_FALSE(x.WindowShown(kRoad[i].title));
    }
    x.Click(kImageFolder, kRoad[1].back.left, kRoad[1].back.top);
    ASSERT_TRUE(x.WaitForWindow(kWelcome));
}

TEST_F(WizardRoad, TheImagesOnlyRoadGoesFromTheImageFolderToTheDestination) {
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(QString::fromStdString(temp.File("windows/one.bmp"))));
    Start();
    WalkTo(1);
    x.PointInto(kImageFolder);
    x.Key("i", true);  // D&istribute Images ONLY: Alt+D is the folder list's
    ASSERT_TRUE(x.WaitForWindow("Confirmation"));
    x.PointInto("Confirmation");
    x.Key("y", true);  // &Yes
    ASSERT_TRUE(x.WaitForWindow(kDestination));
    Shot("destination-images-only");
    EXPECT_FALSE(x.WindowShown(kInternetUpdate));
    x.Click(kDestination, kRoad[kDestinationPage].back.left, kRoad[kDestinationPage].back.top);
    ASSERT_TRUE(x.WaitForWindow(kImageFolder));  // Back follows the mode
    x.Click(kImageFolder, kRoad[1].cancel.left, kRoad[1].cancel.top);
    ExpectEnded();
    EXPECT_TRUE(std::filesystem::exists(temp.File("base/files/imglist.dat")));
}

TEST_F(WizardRoad, TheProjectorRoadSkipsTheUpdateAndSettingsPages) {
    temp.Write("windows/show.exe", "#!/bin/sh\n");
    std::filesystem::permissions(temp.File("windows/show.exe"), std::filesystem::perms::owner_all);
    Start();
    WalkTo(1);
    x.PointInto(kImageFolder);
    x.Key("t", true);  // the file types
    x.Key("Down");     // the projector files
    x.Click(kImageFolder, 3120 + 300, 1200 + 120);  // the first file of the list
    Shot("image-folder-projector");
    x.Click(kImageFolder, kRoad[1].next.left, kRoad[1].next.top);
    ASSERT_TRUE(x.WaitForWindow(kTexts));
    EXPECT_FALSE(x.WindowShown(kInternetUpdate));
    Shot("texts-projector");
    x.Click(kTexts, kRoad[kTextsPage].back.left, kRoad[kTextsPage].back.top);
    ASSERT_TRUE(x.WaitForWindow(kImageFolder));  // Back in projector mode
    x.Click(kImageFolder, kRoad[1].cancel.left, kRoad[1].cancel.top);
    ExpectEnded();
    EXPECT_EQ(ReadText(temp.File("base/files/GLOWMAR.INI")).find("FlashFileName=show.exe\n") != std::string::npos, true);
}

}  // namespace
