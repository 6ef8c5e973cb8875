/*
 * Tests that a FileChooser keeps a drive list, a folder list, a file list and a file-type box
 * together. When the folder changes, the file list moves to it and the drive list shows that
 * folder's drive. The pattern of the chosen type filters which files are listed. The fixture
 * builds a form with all four controls over a temp folder holding a pics and a sounds folder. The
 * tests then work the controls directly or call the chooser's SetFolder, and check Folder,
 * SelectedFile and the FolderChanged and DriveChangeFailed signals.
 */
#include "saverlib/forms/file_chooser.h"

#include "platform/files/drives.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_dir_list.h"
#include "platform/forms/form_drive_list.h"
#include "platform/forms/form_file_list.h"
#include "platform/forms/form_window.h"
#include "tests/support/temp_folder.h"

#include <QSignalSpy>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Collects the text of every row in display order, so a whole listing can be checked against one
// vector.
std::vector<std::string> Rows(const platform::FormFileList& list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.count(); ++row) rows.push_back(list.item(row)->text().toStdString());
    return rows;
}

// A form with the three lists and two file types over a folder of pictures and sounds.
class FileChooserTest : public ::testing::Test {
protected:
    FileChooserTest() {
        // The contents are one byte; only the names matter. c.txt matches neither type, so no
        // pattern ever lists it.
        for (const char* name : {"pics/a.jpg", "pics/b.wav", "pics/c.txt", "sounds/d.mid"}) temp.Write(name, "x");
        // This entry has no label before its pattern, yet it still filters by what is in the
        // parentheses: index 0 lists only a.jpg.
        types->AddItem("(*.BMP;*.GIF;*.JPG)");
        types->AddItem("Sounds (*.WAV;*.MID)");
    }

    testsupport::TempFolder temp;
    platform::FormWindow form{"Form", "Files", 6000, 5000};
    platform::FormDriveList* drives = new platform::FormDriveList(&form, "Drive1", 0, 0, 1935, 315);
    platform::FormDirList* folders = new platform::FormDirList(&form, "Dir1", 0, 400, 1935, 2670);
    platform::FormFileList* files = new platform::FormFileList(&form, "File1", 2000, 400, 1935, 2670);
    platform::FormComboBox* types = new platform::FormComboBox(&form, "FileTypes", 2000, 3200, 1935, 315);
    // Members are built in declaration order, so every control exists before the chooser's
    // constructor is handed it.
    saver::FileChooser* chooser = new saver::FileChooser(&form, drives, folders, files, types);
};

TEST_F(FileChooserTest, TheFileAndDriveListsFollowTheFolderWithThePatternOfTheType) {
    QSignalSpy changed(chooser, &saver::FileChooser::FolderChanged);
    // The type is chosen before the folder changes, so the first listing is already filtered: in
    // pics only b.wav matches *.WAV;*.MID.
    types->SetListIndex(1);
    // The folder list is changed directly, not through the chooser, yet the file list and drive
    // list must follow and FolderChanged must fire once.
    ASSERT_TRUE(folders->SetPath(temp.File("pics")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(files->Path(), temp.File("pics"));
    EXPECT_EQ(Rows(*files), std::vector<std::string>{"b.wav"});
    EXPECT_EQ(drives->Drive(), platform::DriveOfPath(temp.File("pics")));
    // Switching type refilters the same folder with no folder change.
    types->SetListIndex(0);
    EXPECT_EQ(Rows(*files), std::vector<std::string>{"a.jpg"});

    // With no row selected the result is empty; once row 0 is selected it is the folder joined
    // with the file name.
    EXPECT_EQ(chooser->SelectedFile(), "");
    files->SetListIndex(0);
    EXPECT_EQ(chooser->SelectedFile(), temp.File("pics/a.jpg"));

    // A trailing separator is accepted, and Folder reports the path without it.
    EXPECT_TRUE(chooser->SetFolder(temp.File("sounds") + "/"));
    EXPECT_EQ(chooser->Folder(), temp.File("sounds"));
    EXPECT_EQ(files->Path(), temp.File("sounds"));
    EXPECT_EQ(changed.count(), 2);
    // A folder that does not exist is refused, and the chooser and file list stay where they were.
    EXPECT_FALSE(chooser->SetFolder(temp.File("gone")));
    EXPECT_EQ(chooser->Folder(), temp.File("sounds"));
    EXPECT_EQ(files->Path(), temp.File("sounds"));
}

TEST_F(FileChooserTest, SettingTheFolderTheFolderListShowsBringsTheFileListToIt) {
    ASSERT_TRUE(folders->SetPath(temp.File("pics")));
    // The file list is moved away on purpose, so the next call asks for the folder the folder list
    // already shows.
    ASSERT_TRUE(files->SetPath(temp.File("sounds")));
    // Even with the folder list unchanged, the file list must be brought back, so the chooser
    // cannot treat this as no change.
    EXPECT_TRUE(chooser->SetFolder(temp.File("pics")));
    EXPECT_EQ(files->Path(), temp.File("pics"));
}

TEST_F(FileChooserTest, AFailedDriveChangeIsReportedThenTheDriveOfTheFolderListComesBack) {
    ASSERT_TRUE(chooser->SetFolder(temp.File("pics")));
    // A path under the temp folder that is no drive, so changing to it fails.
    const std::string unreachable = temp.File("no-such-drive");
    std::vector<std::string> seenAtReport;
    // The handler records what the drive list shows at the moment of the report. This proves the
    // failed drive is still showing when DriveChangeFailed fires, and is put back only afterwards.
    QObject::connect(chooser, &saver::FileChooser::DriveChangeFailed, [&] { seenAtReport.push_back(drives->Drive()); });
    drives->SetDrive(unreachable);
    EXPECT_EQ(seenAtReport, std::vector<std::string>{unreachable});
    EXPECT_EQ(drives->Drive(), platform::DriveOfPath(temp.File("pics")));
    EXPECT_EQ(chooser->Folder(), temp.File("pics"));
    EXPECT_EQ(files->Path(), temp.File("pics"));
    // Putting the drive back to the folder's drive must not raise the report again.
    EXPECT_EQ(seenAtReport.size(), 1u) << "going back is no second change";
}

TEST(FileChooser, AFileListAloneShowsTheFolderAndItsSelection) {
    testsupport::TempFolder temp;
    temp.Write("pics/a.jpg", "x");
    platform::FormWindow form("Form", "Files", 3000, 3000);
    auto* files = new platform::FormFileList(&form, "File2", 0, 0, 2000, 2000);
    // There is no drive list, no folder list and no type box, so the chooser must work without
    // them and list every file.
    saver::FileChooser chooser(&form, nullptr, nullptr, files);
    // The separator at the end does not make a missing folder acceptable.
    EXPECT_FALSE(chooser.SetFolder(temp.File("gone/")));
    ASSERT_TRUE(chooser.SetFolder(temp.File("pics/")));
    EXPECT_EQ(chooser.Folder(), temp.File("pics"));
    files->SetListIndex(0);
    EXPECT_EQ(chooser.SelectedFile(), temp.File("pics/a.jpg"));
}

}  // namespace
