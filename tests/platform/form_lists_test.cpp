/*
 * Tests the file, folder and drive list controls and the drive helpers, over a TempFolder of mixed
 * files and folders. The file list shows visible regular files that match a semicolon-separated
 * pattern, ignoring case and the spaces around each part, and raises Click only when a row is
 * selected. The folder list shows the chain from "/" down to its folder plus that folder's
 * subfolders, and a double-click or Return enters an entry. The drive list maps a path to the
 * longest known drive holding it and adds drives it lacks. A trailing slash is dropped from stored
 * paths other than "/".
 */
#include "platform/files/drives.h"
#include "platform/files/file_names.h"
#include "platform/files/folder_listing.h"
#include "platform/forms/form_dir_list.h"
#include "platform/forms/form_drive_list.h"
#include "platform/forms/form_file_list.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Rows(const QListWidget& list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.count(); ++row) rows.push_back(list.item(row)->text().toStdString());
    return rows;
}

// The centre of a row in viewport coordinates, where the mouse events are sent.
QPoint RowCentre(const QListWidget& list, int row) { return list.visualItemRect(list.item(row)).center(); }

class FileList : public ::testing::Test {
protected:
    void SetUp() override {
        // ._b.jpg and .hidden start with a dot and must never be listed; noext has no extension,
        // so "*.jpg"-style patterns never match it.
        for (const char* name : {"b.JPG", "a.gif", "C.bmp", "d.txt", "noext", "._b.jpg", ".hidden"}) temp.Write(name, "x");
        fs::create_directory(temp.File("e.jpg"));  // a folder is no file, whatever its name
        window.show();
        // Waiting for the window to be exposed lets mouse clicks land on laid-out rows.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    testsupport::TempFolder temp;
    QWidget window;
    platform::FormFileList list{&window, "File1", 0, 0, 3000, 3000};
};

TEST_F(FileList, ListsMatchingVisibleFilesSortedWithoutRegardToCase) {
    struct Case {
        const char* pattern;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"*.jpg;*.gif;*.bmp", {"a.gif", "b.JPG", "C.bmp"}},
        {"*.*", {"a.gif", "b.JPG", "C.bmp", "d.txt", "noext"}},
        {"*.TXT", {"d.txt"}},
        {" *.bmp ; n* ", {"C.bmp", "noext"}},
        {"*.exe", {}},
    };
    // The trailing slash is accepted and dropped from Path().
    ASSERT_TRUE(list.SetPath(temp.Path() + "/"));
    EXPECT_EQ(list.Path(), temp.Path());
    for (const Case& c : cases) {
        list.SetPattern(c.pattern);
        EXPECT_EQ(Rows(list), c.rows) << c.pattern;
    }
}

TEST_F(FileList, AFolderThatCannotBeListedKeepsTheList) {
    ASSERT_TRUE(list.SetPath(temp.Path()));
    for (const std::string& bad : {temp.File("missing"), temp.File("d.txt")}) {
        EXPECT_FALSE(list.SetPath(bad)) << bad;
        EXPECT_EQ(list.Path(), temp.Path());
        // A failed SetPath keeps both the old path and the old rows; the default pattern lists all
        // five visible files.
        EXPECT_EQ(list.count(), 5);
    }
    // The root keeps its slash.
    ASSERT_TRUE(list.SetPath("/"));
    EXPECT_EQ(list.Path(), "/");
}

TEST_F(FileList, ClickFollowsEverySelectionOfARowButNoListing) {
    ASSERT_TRUE(list.SetPath(temp.Path()));
    QSignalSpy clicks(&list, &platform::FormFileList::Click);

    // The sorted rows are a.gif, b.JPG, C.bmp, d.txt and noext, so index 1 is b.JPG.
    list.SetListIndex(1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(list.FileName(), "b.JPG");

    // Listing again clears the selection without a Click.
    list.SetPattern("*.*");
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.FileName(), "");
    EXPECT_EQ(clicks.count(), 1);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, RowCentre(list, 2));
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(list.FileName(), "C.bmp");

    // The Down key moves the selection from row 2 to row 3 and counts as a selection.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(list.ListIndex(), 3);

    list.SetListIndex(-1);
    EXPECT_EQ(list.FileName(), "");
    EXPECT_EQ(clicks.count(), 3);
}

TEST(DirList, EnteringAnEntryMakesItTheCurrentFolder) {
    testsupport::TempFolder temp;
    for (const char* name : {"beta/inner", "Alpha", ".hidden"}) fs::create_directories(temp.File(name));
    temp.Write("file.txt", "x");
    QWidget window;
    platform::FormDirList list(&window, "Dir1", 0, 0, 3000, 3000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy changes(&list, &platform::FormDirList::Change);

    ASSERT_TRUE(list.SetPath(temp.Path()));
    EXPECT_EQ(changes.count(), 1);
    // "/", the folders down to temp, then its subfolders.
    const fs::path folder = temp.Path();
    // Iterating a path yields the root "/" and then each component, so for /tmp/x ancestors is 3,
    // and rows 0 to ancestors - 1 are the chain ending at temp.
    const int ancestors = static_cast<int>(std::distance(folder.begin(), folder.end()));
    std::vector<std::string> rows = Rows(list);
    // Three subfolders follow: .hidden is listed here, unlike in the file list, and file.txt is
    // not.
    ASSERT_EQ(static_cast<int>(rows.size()), ancestors + 3);
    EXPECT_EQ(rows.front(), "/");
    EXPECT_EQ(rows[ancestors - 1], folder.filename().string());
    // The dot sorts first, then Alpha and beta without regard to case.
    EXPECT_EQ(std::vector<std::string>(rows.begin() + ancestors, rows.end()), (std::vector<std::string>{".hidden", "Alpha", "beta"}));

    // A double-click as the window system delivers it: a click, then the second press.
    list.scrollToItem(list.item(ancestors + 2));
    // The list is scrolled first, since a deep temp path can push beta below the visible rows.
    const QPoint beta = RowCentre(list, ancestors + 2);
    QSignalSpy clicks(&list, &platform::FormDirList::Click);
    EXPECT_EQ(list.HighlightedPath(), temp.Path()) << "the current folder is highlighted after a change";
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, beta);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(list.HighlightedPath(), temp.File("beta")) << "a click only highlights";
    EXPECT_EQ(list.Path(), temp.Path());
    // The double-click enters beta: Change fires, the chain grows by beta, and its one subfolder,
    // inner, follows, for ancestors + 2 rows.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, beta);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(list.Path(), temp.File("beta"));
    EXPECT_EQ(Rows(list).back(), "inner");
    EXPECT_EQ(list.count(), ancestors + 2);

    list.setCurrentRow(ancestors - 1);
    // Return on the temp row enters it, which goes back up.
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(list.Path(), temp.Path());
    EXPECT_EQ(changes.count(), 3);

    EXPECT_FALSE(list.SetPath(temp.File("missing")));
    EXPECT_FALSE(list.SetPath(temp.File("file.txt")));
    // The trailing-slash form of the current folder is accepted but raises no Change, and neither
    // failure raised one.
    EXPECT_TRUE(list.SetPath(temp.Path() + "/"));
    EXPECT_EQ(list.Path(), temp.Path());
    EXPECT_EQ(changes.count(), 3);
}

TEST(Drives, ADriveIsTheLongestDriveHoldingThePath) {
    // The last drive has a trailing slash, which the result drops.
    const std::vector<std::string> drives{"/", "/mnt/usb", "/mnt/usb/inner", "/media/me/CARD/"};
    struct Case {
        const char* path;
        const char* drive;
    };
    const Case cases[] = {
        {"/", "/"},
        {"/home/me/pictures", "/"},
        {"/mnt/usb", "/mnt/usb"},
        {"/mnt/usb/", "/mnt/usb"},
        {"/mnt/usb/pictures", "/mnt/usb"},
        {"/mnt/usbstick", "/"},
        {"/mnt/usb/inner/a", "/mnt/usb/inner"},
        {"/media/me/CARD/DCIM", "/media/me/CARD"},
        {"/media/me/card", "/"},
        {"", "/"},
    };
    // Matching is by whole path components and is case-sensitive, so /mnt/usbstick and
    // /media/me/card fall back to "/", and an empty path also gives "/".
    for (const Case& c : cases) EXPECT_EQ(platform::DriveOfPath(c.path, drives), c.drive) << c.path;
    // "/" is listed first.
    EXPECT_EQ(platform::ListDrives().front(), "/");
}

TEST(DriveList, SetDriveSelectsAddingAMissingDriveAndRaisesChangeOnce) {
    testsupport::TempFolder temp;
    platform::FormDriveList list(nullptr, "Drive1", 0, 0, 1500, 300);
    list.SetDrive("/");
    QSignalSpy changes(&list, &platform::FormDriveList::Change);
    const int drives = list.count();

    // An unknown drive is added to the list without its trailing slash and selected, with one
    // Change.
    list.SetDrive(temp.Path() + "/");
    EXPECT_EQ(list.Drive(), temp.Path());
    EXPECT_EQ(list.count(), drives + 1);
    EXPECT_EQ(changes.count(), 1);

    // The same drive without the slash is the same entry: no new row and no Change.
    list.SetDrive(temp.Path());
    EXPECT_EQ(list.count(), drives + 1);
    EXPECT_EQ(changes.count(), 1);

    list.SetDrive("/");
    EXPECT_EQ(list.Drive(), "/");
    EXPECT_EQ(changes.count(), 2);
}

}  // namespace
