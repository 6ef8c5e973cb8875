/*
 * Tests EstimateDiskCount. It counts a folder's media files into ImageCount and ImageBytes and
 * returns how many 1,440,000-byte disks the package needs, adding the sound and support files
 * unless ImagesOnly is set.
 */
#include "wizard/core/disk_estimate.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace wizard;

class DiskEstimate : public ::testing::Test {
protected:
    std::string Folder() const { return temp.File("pictures/"); }
    void Put(const std::string& name, std::size_t size) const { temp.Write("pictures/" + name, std::string(size, 'x')); }

    testsupport::TempFolder temp;
    WizardContext wizard;
};

TEST_F(DiskEstimate, CountsPicturesSoundsAndSupportFilesOrThePicturesAlone) {
    Put("a.jpg", 1000);
    Put("b.AVI", 2000);
    // Not a media file: if its 5,000,000 bytes counted, the estimate would jump to several disks.
    Put("notes.txt", 5'000'000);
    Put("._a.jpg", 4'000'000);  // hidden: no picture of the package
    temp.Write("sounds/all.wav", std::string(500, 's'));
    wizard.sound.AllImagesSound = temp.File("sounds/all.wav");
    wizard.sound.AllImagesSoundFolder = temp.File("sounds/");
    wizard.sound.AllImagesSoundName = "all.wav";
    wizard.startup.SupportFileSize = 1'440'000 - 3500;
    // 1000 + 2000 picture bytes, plus 500 sound bytes, plus 1,436,500 support bytes make exactly
    // 1,440,000. The test expects two disks for this total.
    EXPECT_EQ(EstimateDiskCount(wizard, Folder()), 2) << "exactly one floppy's bytes start a second one";
    EXPECT_EQ(wizard.build.ImageCount, 2);
    EXPECT_EQ(wizard.build.ImageBytes, 3000);

    wizard.settings.ImagesOnly = -1;
    // With pictures alone, 3000 bytes need one disk.
    EXPECT_EQ(EstimateDiskCount(wizard, Folder()), 1);
}

TEST_F(DiskEstimate, AtMostTwoHundredFilesCountAndSizesNeedNotFitThirtyTwoBits) {
    // 201 one-byte files are written, but only 200 are counted.
    for (int i = 0; i < 201; ++i) Put("p" + std::to_string(i) + ".gif", 1);
    EstimateDiskCount(wizard, Folder());
    EXPECT_EQ(wizard.build.ImageCount, 200);
    EXPECT_EQ(wizard.build.ImageBytes, 200);

    temp.Write("big/movie.mpg", "");
    // A sparse file gives a 5,000,000,000-byte size without using disk space. That size needs more
    // than 32 bits.
    std::filesystem::resize_file(temp.File("big/movie.mpg"), 5'000'000'000ULL);  // sparse
    EXPECT_EQ(EstimateDiskCount(wizard, temp.File("big/")), 5'000'000'000LL / 1'440'000 + 1);
    EXPECT_EQ(wizard.build.ImageBytes, 5'000'000'000LL);
}

TEST_F(DiskEstimate, AMissingFolderCountsNothing) {
    wizard.build.ImageCount = 7;
    // A missing folder still needs one disk and resets the earlier count to 0.
    EXPECT_EQ(EstimateDiskCount(wizard, temp.File("gone/")), 1);
    EXPECT_EQ(wizard.build.ImageCount, 0);
}

}  // namespace
