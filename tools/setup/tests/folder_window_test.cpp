/*
 * Drives the setup's folder window through three states: an accepted default folder, a relative
 * path that is refused with its reason, and a full path that is taken again. Screenshots are saved
 * of the first two.
 */
#include "tools/setup/folder_window.h"

#include "tests/support/screenshot.h"
#include "tools/setup/install_names.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(FolderWindow, InstallWaitsForAFolderThatCanBeTaken) {
    setup::FolderWindow window("Test Saver", "~/.local/share/savers/Test Saver", setup::InstallFolderProblem);
    window.show();
    EXPECT_EQ(window.windowTitle().toStdString(), "Test Saver Setup");
    EXPECT_TRUE(window.InstallButton()->isEnabled());
    EXPECT_TRUE(window.InstallButton()->isDefault());
    EXPECT_TRUE(window.ProblemLabel()->isHidden());
    EXPECT_TRUE(test_support::SaveScreenshot(window, "setup_folder_window"));

    // Editing the text alone updates the button and the label; no other call is needed between
    // them.
    window.FolderText()->setText("pictures/saver");
    EXPECT_FALSE(window.InstallButton()->isEnabled());
    EXPECT_EQ(window.ProblemLabel()->text().toStdString(), "the folder must be a full path");
    EXPECT_TRUE(test_support::SaveScreenshot(window, "setup_folder_window_refused"));

    window.FolderText()->setText("/opt/savers/Test Saver");
    EXPECT_TRUE(window.InstallButton()->isEnabled());
    EXPECT_EQ(window.Folder(), "/opt/savers/Test Saver");
}

}  // namespace
