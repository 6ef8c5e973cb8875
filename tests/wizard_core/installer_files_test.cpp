/*
 * Checks GetDriveFreeBytes. A "quota:folder" entry in FOLDER_QUOTAS makes the folder's free bytes
 * the quota less what the folder holds. Without the entry the real, larger figure comes back, and
 * a relative path gives -1.
 */
#include "wizard/core/installer_files.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace wizard;

class InstallerFiles : public ::testing::Test {
protected:
    InstallerFiles() : home(temp.File("home")), build(temp.File("build")) {
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(build);
    }
    testsupport::TempFolder temp;
    std::string home;
    std::string build;
};

TEST_F(InstallerFiles, AFolderWithAQuotaStandsForASmallMedium) {
    const std::string quota = "1000:" + build;
    ::setenv("FOLDER_QUOTAS", quota.c_str(), 1);
    temp.Write("build/a.dat", std::string(300, 'a'));
    // The 1000-byte quota minus the 300-byte file gives 700.
    EXPECT_EQ(GetDriveFreeBytes(build + "/"), 700);
    ::unsetenv("FOLDER_QUOTAS");
    EXPECT_GT(GetDriveFreeBytes(build + "/"), 700);
    EXPECT_EQ(GetDriveFreeBytes("relative/path"), -1);
}

}  // namespace
