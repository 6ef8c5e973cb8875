/*
 * Drives the image-folder wizard page through the SelDirPage fixture, which builds a "pics" folder
 * beside the Windows folder holding two bitmaps, an MPG clip, a shell-script projector, a text
 * file and a "sub" folder, and points the stored image folder at it. Each test opens the page with
 * Open, acts on its widgets directly or through Pick and ClickNext, then checks the page's
 * controls, the shared wizard state, the messages the fixture records and the settings files and
 * image list on disk. Tests that open pages more than once unload the next page and call
 * DeleteUnloaded between rounds, so Loaded and Visible see only the current forms.
 */
#include "wizard/pages/sel_dir_page.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_dir_list.h"
#include "platform/forms/form_drive_list.h"
#include "platform/forms/form_file_list.h"
#include "platform/forms/form_label.h"
#include "saverlib/forms/file_chooser.h"
#include "saverlib/forms/preview_pane.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/screenshot.h"
#include "tests/wizard_pages/sel_dir_page_fixture.h"
#include "wizard/pages/cust_text_page.h"
#include "wizard/pages/destination_page.h"
#include "wizard/pages/int_update_page.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/sel_text_dialog.h"
#include "wizard/pages/welcome_page.h"

#include <QLabel>
#include <QTest>
#include <algorithm>

namespace {

using testsupport::SelDirPage;
using wizard::SelDir;

// ImagesOnly starts at -1 so the test can show that loading the page resets it to 0; EnlargeImage
// and VideoReversePlay start at 1 to show that they reach EnlargeImageCheck and Check1.
TEST_F(SelDirPage, LoadShowsTheStoredFolderAndBoxesInImageMode) {
    state.settings.EnlargeImage = 1;
    state.settings.VideoReversePlay = 1;
    state.settings.ImagesOnly = -1;
    SelDir& page = Open();
    EXPECT_EQ(page.windowTitle(), "Select Image Directory");
    // The list has two entries: this image-and-movie filter at index 0 and the projector filter
    // that the projector tests choose with index 1.
    EXPECT_EQ(page.FileTypes->ListCount(), 2);
    EXPECT_EQ(page.FileTypes->Text(), "(*.BMP;*.GIF;*.JPG;*.AVI;*.MOV;*.MPG)");
    // The list's pattern is lower case and also takes ".jpeg", which the filter text shown to the
    // user does not name.
    EXPECT_EQ(page.File1->Pattern(), "*.bmp;*.gif;*.jpg;*.jpeg;*.avi;*.mov;*.mpg");
    EXPECT_EQ(page.Chooser->Folder(), temp.File("pics"));
    // Three of the folder's entries match: Beach.bmp, cliff.bmp and INTRO.MPG. The lower-case
    // pattern still takes INTRO.MPG, so matching ignores case, while show.exe, notes.txt and the
    // sub folder are left out.
    EXPECT_EQ(page.File1->count(), 3);
    EXPECT_EQ(page.Label4->Caption(), "Image Folder Selected :");
    EXPECT_EQ(page.EnlargeImageCheck->Value(), 1);
    EXPECT_EQ(page.Check1->Value(), 1);
    EXPECT_EQ(state.settings.ImagesOnly, 0);
    EXPECT_TRUE(test_support::SaveScreenshot(page, "wizard_sel_dir"));
}

// A folder of more pictures than the saver shows says so, once, in a line of its own; a JPEG
// under either ending is listed with the others.
TEST_F(SelDirPage, AFolderOfMorePicturesThanShownSaysSoAndJpegsOfBothEndingsAreListed) {
    // The name holds non-ASCII bytes and the ".jpeg" ending, and it must be found again under
    // exactly that name.
    temp.Write("pics/Montagne enneig\xC3\xA9" "e.jpeg", "j");
    SelDir& page = Open();
    EXPECT_EQ(page.File1->findItems("Montagne enneig\xC3\xA9" "e.jpeg", Qt::MatchExactly).size(), 1);
    // Four pictures is under the limit, so the line stays hidden.
    EXPECT_FALSE(page.ImageLimitLabel->isVisibleTo(&page));

    std::filesystem::create_directories(temp.File("many"));
    // 201 files is one more than the 200 the caption names.
    for (int i = 0; i < 201; ++i) temp.Write("many/p" + std::to_string(i) + ".jpg", "p");
    // SetFolder on the chooser lists the new folder again, and the label follows it without the
    // page being reopened.
    page.Chooser->SetFolder(temp.File("many"));
    EXPECT_TRUE(page.ImageLimitLabel->isVisibleTo(&page));
    EXPECT_EQ(page.ImageLimitLabel->Caption(), "Only the first 200 pictures by name are shown; the folder holds 201.");
    EXPECT_TRUE(test_support::SaveScreenshot(page, "wizard_sel_dir_limit"));
    // Going back to the small folder must hide the line again, so the big folder's state does not
    // linger.
    page.Chooser->SetFolder(temp.File("pics"));
    EXPECT_FALSE(page.ImageLimitLabel->isVisibleTo(&page));
}

TEST_F(SelDirPage, AStoredFolderThatIsGoneFallsBackToTheWindowsFolder) {
    // The stored value ends in "/", as ImageDir values do elsewhere, but "gone" is never created.
    state.settings.ImageDir = temp.File("gone") + "/";
    SelDir& page = Open();
    // The chooser's folder has no trailing slash. The stored setting is then overwritten with
    // WindowsDir exactly as it is stored, so the fallback is kept and not only shown.
    EXPECT_EQ(page.Chooser->Folder(), temp.WindowsFolder());
    EXPECT_EQ(state.settings.ImageDir, state.startup.WindowsDir);
    // The fallback is silent: no message box appears.
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(SelDirPage, ClickedFilesShowTheirNameAndAPreviewOrTheirKind) {
    SelDir& page = Open();
    // Before any pick the caption is the folder. Each pick must append "/" and the file's name to
    // it.
    const std::string shown = page.SelDirName->Caption().toStdString();
    // Beach, then cliff, then Beach again: the caption and preview must follow the last pick and
    // not keep the first one or pile names up.
    for (const char* name : {"Beach.bmp", "cliff.bmp", "Beach.bmp"}) Pick(page, name);
    EXPECT_EQ(page.SelDirName->Caption().toStdString(), shown + "/Beach.bmp");
    EXPECT_TRUE(page.Frame2->Picture1()->isVisibleTo(&page));
    // The 370 x 100 picture is halved to 185 x 50. Its width is what limits the fit, so both sides
    // shrink by the same factor and the ratio is kept.
    EXPECT_EQ(page.Frame2->Picture1()->size(), QSize(185, 50)) << "fitted to the 2775 x 2175 box, never enlarged";
    EXPECT_FALSE(page.Label9->isVisibleTo(&page)) << "the hint would show beside a narrow picture";
    EXPECT_FALSE(page.Label10->isVisibleTo(&page));
    // After picks in the file list LastPick is 1. The folder-list test and the projector test each
    // expect 2.
    EXPECT_EQ(page.LastPick, 1);
    EXPECT_TRUE(test_support::SaveScreenshot(page, "wizard_sel_dir_preview"));

    // A clip has no preview. Label12 names its kind instead, and Command8 stays disabled until a
    // picture is picked again.
    Pick(page, "INTRO.MPG");
    EXPECT_EQ(page.Label12->Caption(), "Movie: INTRO.MPG");
    EXPECT_FALSE(page.Frame2->Picture1()->isVisibleTo(&page));
    EXPECT_FALSE(page.Label9->isVisibleTo(&page)) << "no thumbnail hint over the clip's line";
    EXPECT_FALSE(page.Label10->isVisibleTo(&page));
    EXPECT_FALSE(page.Command8->isEnabled());
    Pick(page, "cliff.bmp");
    EXPECT_TRUE(page.Command8->isEnabled());
}

TEST_F(SelDirPage, APictureThatCannotBeLoadedSaysSo) {
    // The file matches the ".gif" pattern but its content is text, so it cannot be decoded.
    temp.Write("pics/broken.gif", "not a picture");
    SelDir& page = Open();
    Pick(page, "broken.gif");
    // The message carries the full path, built from the stored folder, which already ends in "/".
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Can not display " + Pictures() + "broken.gif"});
    // The wait cursor must not be left on after the failed load.
    EXPECT_TRUE(page.cursor().shape() != Qt::WaitCursor);
}

TEST_F(SelDirPage, ProjectorModeGreysThePictureControlsAndNeedsAProgram) {
    SelDir& page = Open();
    // Index 1 switches the page to projector mode: only .exe files are listed and the captions
    // change.
    page.FileTypes->SetListIndex(1);
    EXPECT_EQ(page.File1->Pattern(), "*.exe");
    EXPECT_EQ(page.Label4->Caption(), "Projector File Selected :");
    // The selection caption is emptied by the mode switch, so no picture path carries over into
    // projector mode.
    EXPECT_EQ(page.SelDirName->Caption(), "");
    for (QWidget* control : std::vector<QWidget*>{page.Command5, page.Command8, page.EnlargeImageCheck, page.Check1, page.Command7})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // Of the six controls checked, only Command6 stays enabled in projector mode.
    EXPECT_TRUE(page.Command6->isEnabled());
    // With no program picked, Next refuses with a message and the page stays.
    ClickNext(page);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Projector EXE file not selected."});
    EXPECT_EQ(Visible<SelDir>(), &page);

    Pick(page, "show.exe");
    EXPECT_EQ(page.Label12->Caption(), "EXE: show.exe");
    // The activation event must not drop the pick, so File1 still names show.exe afterwards.
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(&page, &activation);  // as when a message box closes
    EXPECT_EQ(page.File1->FileName(), "show.exe");
    EXPECT_EQ(page.LastPick, 2);
    ClickNext(page);
    EXPECT_NE(Visible<wizard::CustText>(), nullptr);
    // Once CustText shows, the page has been unloaded and not merely hidden.
    EXPECT_EQ(Loaded<SelDir>(), nullptr);
    // FlashMode -1 marks the projector route, and the folder goes into FlashExeDir with its
    // trailing "/".
    EXPECT_EQ(state.settings.FlashMode, -1);
    EXPECT_EQ(state.settings.FlashExeDir, Pictures());
    EXPECT_EQ(Stored("FlashFileName"), std::make_pair(std::string("show.exe"), std::string()))
        << "the projector goes into the saver's file alone";
}

TEST_F(SelDirPage, NextStoresThePageInBothFilesWritesTheListAndOpensTheUpdatePage) {
    // The wallpaper keys are seeded at 1 so the test can show that Next resets each of them to 0
    // in both files.
    WriteWizardSettings("[pelmora]\r\nWPCreateType= 1\r\nWPTileOption= 1\r\nWPEnlargeFlag= 1\r\n");
    SelDir& page = Open();
    page.EnlargeImageCheck->SetValue(1);
    page.Check1->SetValue(1);
    ClickNext(page);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_NE(Visible<wizard::IntUpdate>(), nullptr);
    EXPECT_EQ(Loaded<SelDir>(), nullptr);
    EXPECT_EQ(state.settings.ImageDir, Pictures());
    // ImageCount counts the three matching files, and this small set fits one disk.
    EXPECT_EQ(state.build.ImageCount, 3);
    EXPECT_EQ(state.build.DiskCount, 1);
    EXPECT_EQ(Stored("EnlargeImage"), Both("1"));
    EXPECT_EQ(Stored("VideoReversePlay"), Both("1"));
    for (const char* key : {"WPCreateType", "WPTileOption", "WPEnlargeFlag"}) EXPECT_EQ(Stored(key), Both("0")) << key;
    EXPECT_EQ(Stored("WPFileName").first, "");
    // WPFileName is written with an empty value rather than left out, so the key itself appears in
    // the saver's text.
    EXPECT_NE(SaverSettingsText().find("WPFileName="), std::string::npos);
    // Each list line quotes the name, a fixed target folder, the name again, the size in bytes
    // (300 for the 300 'm' characters) and BINARY, and ends in CR LF.
    EXPECT_NE(ImageList().find("\"INTRO.MPG,c:\\windows\\temp\\glowmar,INTRO.MPG,300,BINARY\"\r\n"), std::string::npos);
}

TEST_F(SelDirPage, AFolderOnlyHighlightedInTheFolderListIsTheOneTaken) {
    SelDir& page = Open();
    Pick(page, "Beach.bmp");
    const QList<QListWidgetItem*> rows = page.Dir1->findItems("sub", Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    const QRect place = page.Dir1->visualItemRect(rows.front());
    // Clicking the centre of the "sub" row highlights it without opening it.
    QTest::mouseClick(page.Dir1->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(page.LastPick, 2);
    EXPECT_EQ(page.Chooser->Folder(), temp.File("pics")) << "a click only highlights";
    ClickNext(page);
    // Next takes the highlighted folder rather than the one that is open, and it builds the list
    // from "sub", which holds no pictures.
    EXPECT_EQ(state.settings.ImageDir, temp.File("pics/sub") + "/");
    EXPECT_EQ(ImageList().find("Beach.bmp"), std::string::npos) << "the list is the empty folder's";
}

TEST_F(SelDirPage, NoToTheRemoteLocationQuestionLeavesEveryFileAsItWas) {
    // A remote SSImagesLocation in the wizard settings makes Next ask for confirmation before it
    // goes on.
    WriteWizardSettings("[pelmora]\r\nSSImagesLocation=https://example.org/pics/\r\nEnlargeImage= 0\r\n");
    SelDir& page = Open();
    page.EnlargeImageCheck->SetValue(1);
    Pick(page, "Beach.bmp");
    // Both settings files and the list are captured before the question, so the test can compare
    // them byte for byte after the answer is No.
    const std::vector<std::string> before = Files();
    messages.QueueAnswer(platform::MessageResult::No);
    ClickNext(page);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].title, "Confirmation");
    EXPECT_EQ(messages.Shown()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(Visible<SelDir>(), &page);
    EXPECT_EQ(Files(), before);
    // The estimate has already set ImageCount before the No, so the shared state is not fully
    // untouched.
    EXPECT_EQ(state.build.ImageCount, 3) << "the estimate ran before the question";

    messages.QueueAnswer(platform::MessageResult::Yes);
    ClickNext(page);
    EXPECT_NE(Visible<wizard::IntUpdate>(), nullptr);
    // With Yes, the location is stored in both files.
    EXPECT_EQ(Stored("SSImagesLocation"), Both("https://example.org/pics/"));
}

TEST_F(SelDirPage, ImagesOnlyAsksFirstAndGoesStraightToTheDestination) {
    SelDir& page = Open();
    messages.QueueAnswer(platform::MessageResult::No);
    // Command7 is the images-only button, and it asks its question before anything is written.
    QTest::mouseClick(page.Command7, Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{
                                    "Images can be distributed to users who\ralready have your screen savers.\r\rDo you want to continue ?"});
    EXPECT_EQ(Visible<SelDir>(), &page);
    // After No, imglist.dat has still not been created.
    EXPECT_FALSE(std::filesystem::exists(HomeFile("imglist.dat")));

    messages.QueueAnswer(platform::MessageResult::Yes);
    QTest::mouseClick(page.Command7, Qt::LeftButton);
    // Yes sets ImagesOnly to -1 and skips straight to Form2, unloading this page.
    EXPECT_EQ(state.settings.ImagesOnly, -1);
    EXPECT_NE(Visible<wizard::Form2>(), nullptr);
    EXPECT_EQ(Loaded<SelDir>(), nullptr);
}

TEST_F(SelDirPage, AConfirmedWallpaperStaysOnlyWhileItsPictureIsInTheFolder) {
    struct Case {
        const char* picture;
        const char* stored;
    };
    // cliff.bmp lies in "pics" and keeps its wallpaper. elsewhere.bmp does not, so it is cleared
    // from both the state and the saver file.
    for (const Case& c : {Case{"cliff.bmp", "cliff.bmp"}, Case{"elsewhere.bmp", ""}}) {
        SCOPED_TRACE(c.picture);
        state.startup.WallpaperConfirmed = -1;
        state.settings.WPFileName = c.picture;
        // GLOWMAR.INI is written beforehand, so the saver file already names the wallpaper before
        // Next runs.
        temp.Write("base/home1/GLOWMAR.INI", std::string("[GLOWMAR]\r\nWPFileName=") + c.picture + "\r\n");  // as its dialog left it
        SelDir& page = Open();
        ClickNext(page);
        EXPECT_EQ(state.settings.WPFileName, c.stored);
        EXPECT_EQ(Stored("WPFileName").first, c.stored);
        // With the choice confirmed, WPCreateType stays empty in both files, whereas an
        // unconfirmed run resets it to 0.
        EXPECT_EQ(Stored("WPCreateType"), Both("")) << "the confirmed choice is not cleared";
        Loaded<wizard::IntUpdate>()->Unload();
        DeleteUnloaded();
    }
}

TEST_F(SelDirPage, NamesThatCannotBeKeysAreListedInOneWarningAndNextGoesOn) {
    // The names contain "=", a case pair, a double quote, a CR and an LF, plus one plain name that
    // needs no warning.
    for (const char* name : {"a=b.jpg", "Sun.JPG", "sun.jpg", "say \"hi\".gif", "cr\r.gif", "lf\n.gif", "fine.gif"})
        temp.Write(std::string("pics/") + name, "x");
    SelDir& page = Open();
    ClickNext(page);
    // All the problem names share one message.
    ASSERT_EQ(messages.Shown().size(), 1u);
    const std::string& text = messages.Shown()[0].text;
    // These four names appear somewhere in the text, while fine.gif is never named.
    for (const char* name : {"a=b.jpg", "Sun.JPG", "sun.jpg", "say \"hi\".gif"}) EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_EQ(text.find("fine.gif"), std::string::npos);
    // The three names checked next are searched for only after this heading, each one following a
    // CR.
    const std::size_t leftOut = text.find("left out of imglist.dat:");
    ASSERT_NE(leftOut, std::string::npos);
    // Every name the list cannot hold, shown with its control characters as "?".
    for (const char* name : {"\rcr?.gif", "\rlf?.gif", "\rsay \"hi\".gif"}) EXPECT_NE(text.find(name, leftOut), std::string::npos) << name;
    // The warning does not stop Next from moving on to IntUpdate.
    EXPECT_NE(Visible<wizard::IntUpdate>(), nullptr);
}

TEST_F(SelDirPage, AWriteThatDoesNotHoldIsToldAndThePageStays) {
    // BlockSaverSettings makes the write of GLOWMAR.INI fail, so the first Next reports it and the
    // page stays.
    BlockSaverSettings();
    SelDir& page = Open();
    ClickNext(page);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The settings file " + HomeFile("GLOWMAR.INI") + " could not be written."});
    EXPECT_EQ(Visible<SelDir>(), &page);

    std::filesystem::remove(HomeFile("GLOWMAR.INI"));
    temp.Write("base/home1/GLOWMAR.INI", "[GLOWMAR]\r\n");
    // 8 << 20 is 8388608. Adding one makes the file a single byte over the limit named in the
    // message.
    std::filesystem::resize_file(HomeFile("GLOWMAR.INI"), (8 << 20) + 1);
    ClickNext(page);
    EXPECT_EQ(messages.Texts().back(), "The settings file " + HomeFile("GLOWMAR.INI") +
                                           " could not be written: it holds 8388609 bytes, more than the 8388608 such a file may hold.");

    std::filesystem::remove(HomeFile("GLOWMAR.INI"));
    // A directory at imglist.dat's path makes the list write fail on its own, and the page still
    // does not move on.
    std::filesystem::create_directories(HomeFile("imglist.dat"));
    ClickNext(page);
    EXPECT_EQ(messages.Texts().back(), "The image list " + HomeFile("imglist.dat") + " could not be written.");
    EXPECT_EQ(Visible<SelDir>(), &page);
    EXPECT_EQ(Loaded<wizard::IntUpdate>(), nullptr);
}

// A CD or a share: nothing can be written there (the list's own name is taken, even for root).
TEST_F(SelDirPage, AFolderThatCannotBeWrittenMakesASaverAndStaysAsItWas) {
    namespace fs = std::filesystem;
    fs::create_directories(temp.File("pics/imglist.dat"));
    // The folder's modification time is recorded to prove that neither route creates or removes
    // anything in it.
    const fs::file_time_type before = fs::last_write_time(temp.File("pics"));
    // Removing every write bit stands in for a CD or a share. The directory named imglist.dat
    // already blocks that name even where permissions are ignored.
    fs::permissions(temp.File("pics"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    // Both routes are run against the unwritable folder: plain Next and images only.
    for (bool imagesOnly : {false, true}) {
        SCOPED_TRACE(imagesOnly);
        SelDir& page = Open();
        if (imagesOnly) {
            messages.QueueAnswer(platform::MessageResult::Yes);
            QTest::mouseClick(page.Command7, Qt::LeftButton);
        } else {
            ClickNext(page);
        }
        // The only message allowed is the images-only question; no write failure may be reported.
        ASSERT_EQ(messages.Texts().size(), imagesOnly ? 1u : 0u) << messages.Texts().back();  // the question alone
        EXPECT_EQ(Loaded<SelDir>(), nullptr);
        // The list is still written, read from the home folder through ImageList, and it names
        // Beach.bmp.
        EXPECT_NE(ImageList().find("\"Beach.bmp,c:\\windows\\temp\\glowmar,Beach.bmp,"), std::string::npos);
        EXPECT_TRUE(fs::is_directory(temp.File("pics/imglist.dat")));
        EXPECT_EQ(fs::last_write_time(temp.File("pics")), before);
        if (imagesOnly)
            Loaded<wizard::Form2>()->Unload();
        else
            Loaded<wizard::IntUpdate>()->Unload();
        DeleteUnloaded();
    }
    // Owner write is given back to "pics" after both rounds.
    fs::permissions(temp.File("pics"), fs::perms::owner_write, fs::perm_options::add);
}

// The engine starts the projector itself: a file it cannot run would make a saver that shows nothing.
TEST_F(SelDirPage, AProjectorThatCannotRunHereIsRefusedWithTheReason) {
    namespace fs = std::filesystem;
    // Each case writes the projector file's bytes and permissions and names the reason the refusal
    // must give: the first sets every owner permission, the second is a script that lacks run
    // permission.
    const struct {
        const char* bytes;
        fs::perms perms;
        const char* reason;
    } cases[] = {
        {"MZ\x90\0\3", fs::perms::owner_all, "not a program of this system"},
        {"#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write, "set its run permission"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        temp.Write("pics/show.exe", c.bytes);
        fs::permissions(temp.File("pics/show.exe"), c.perms);
        // The message count is taken before each round, because the earlier round's messages stay
        // recorded.
        const std::size_t told = messages.Texts().size();
        SelDir& page = Open();
        page.FileTypes->SetListIndex(1);
        Pick(page, "show.exe");
        ClickNext(page);
        ASSERT_EQ(messages.Texts().size(), told + 1);
        const std::string text = messages.Texts().back();
        // The message begins with the full path, then a CR, then the reason.
        EXPECT_TRUE(text.starts_with("The projector " + Pictures() + "show.exe cannot run on this system:\r")) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(Visible<SelDir>(), &page);
        // A refused projector leaves FlashMode at 0 and stores no FlashFileName.
        EXPECT_EQ(state.settings.FlashMode, 0);
        EXPECT_EQ(Stored("FlashFileName").first, "");
        // The page stays after the refusal, so it is unloaded by hand before the next round.
        page.Unload();
        DeleteUnloaded();
    }
}

TEST_F(SelDirPage, ADriveThatCannotBeOpenedIsToldAndTheDriveListGoesBack) {
    SelDir& page = Open();
    // The current drive is remembered so the test can show that the list returns to it after the
    // failure.
    const std::string drive = page.Drive1->Drive();
    page.Drive1->SetDrive(temp.File("nodrive"));
    // The message is compared exactly, including its double space.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Can not access directory; Error:  76"});
    EXPECT_EQ(page.Drive1->Drive(), drive);
    EXPECT_EQ(page.Chooser->Folder(), temp.File("pics"));
}

// Back to the welcome page and Next again: the page shows what it showed, folder and boxes.
TEST_F(SelDirPage, BackKeepsTheFolderAndBoxesItShows) {
    // The page is reached from the welcome page's OK, not through Open, so Back and Next follow
    // the real navigation.
    wizard::ShowWelcomePage(context);
    QTest::mouseClick(Loaded<wizard::Form1>()->OK_Butn, Qt::LeftButton);
    DeleteUnloaded();
    SelDir& page = *Visible<SelDir>();
    page.Chooser->SetFolder(temp.File("pics/sub"));
    page.EnlargeImageCheck->SetValue(1);
    page.Check1->SetValue(1);
    // Command4 is Back, which returns to Form1.
    QTest::mouseClick(page.Command4, Qt::LeftButton);
    DeleteUnloaded();
    QTest::mouseClick(Visible<wizard::Form1>()->OK_Butn, Qt::LeftButton);
    DeleteUnloaded();
    SelDir& again = *Visible<SelDir>();
    // The page reopens on "sub" with both boxes ticked, as it was left, instead of on the stored
    // "pics".
    EXPECT_EQ(again.Chooser->Folder(), temp.File("pics/sub"));
    EXPECT_EQ(again.EnlargeImageCheck->Value(), 1);
    EXPECT_EQ(again.Check1->Value(), 1);
}

// A projector road names its own saver; the picture project's name and folder come back with the pictures.
TEST_F(SelDirPage, ThePictureProjectsNameAndFolderComeBackAfterAProjectorRoad) {
    // These are the picture project's name and folder before the projector route is taken.
    state.startup.Project.SaverName = "Summer";
    state.startup.Project.InstallDir = "/opt/summer";
    SelDir& page = Open();
    page.FileTypes->SetListIndex(1);
    Pick(page, "show.exe");
    ClickNext(page);
    ASSERT_EQ(state.settings.FlashMode, -1);
    // They are overwritten as later pages of the projector route would do.
    state.startup.Project.SaverName = "Flash Show";  // as its texts and folder pages store
    state.startup.Project.InstallDir = "/opt/flash";
    Loaded<wizard::CustText>()->Unload();
    DeleteUnloaded();

    SelDir& pictures = Open();
    ClickNext(pictures);
    // Next on the picture route sets FlashMode back to 0 and restores the name and folder from
    // before the projector route.
    EXPECT_EQ(state.settings.FlashMode, 0);
    EXPECT_EQ(state.startup.Project.SaverName, "Summer");
    EXPECT_EQ(state.startup.Project.InstallDir, "/opt/summer");
}

TEST_F(SelDirPage, KeysBackCancelAndTheAltShortcuts) {
    SelDir& page = Open();
    // Key events reach the page only once its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    // Releasing Alt with a letter moves focus: T to FileTypes, D to Dir1, V to Drive1.
    QTest::keyRelease(&page, Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), page.FileTypes);
    QTest::keyRelease(&page, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), page.Dir1);
    QTest::keyRelease(&page, Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), page.Drive1);
    // Alt+D is the folder list's: the images-only button takes its next free letter.
    EXPECT_EQ(page.Command7->text(), "D&istribute Images ONLY");
    // A full Alt+D click also lands on Dir1, not on the images-only button, so no question is
    // asked.
    QTest::keyClick(&page, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), page.Dir1);
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts()[0];

    // Escape must open SelText and must raise no message.
    QTest::keyClick(&page, Qt::Key_Escape);
    EXPECT_NE(Visible<wizard::SelText>(), nullptr) << "Escape clicks Enter Text, the page's cancel button";
    EXPECT_TRUE(messages.Texts().empty());
    // Closing SelText leaves this page loaded, so Back can still be clicked on it.
    Loaded<wizard::SelText>()->Unload();

    // Back unloads the page and shows Form1.
    QTest::mouseClick(page.Command4, Qt::LeftButton);
    EXPECT_EQ(Loaded<SelDir>(), nullptr);
    EXPECT_NE(Visible<wizard::Form1>(), nullptr);
}

}  // namespace
