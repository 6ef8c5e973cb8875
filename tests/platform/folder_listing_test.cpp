#include "platform/files/folder_listing.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

bool IsJpeg(std::string_view name) { return name.ends_with(".jpg"); }

// A folder with every kind of entry a picture folder meets.
class FolderListing : public ::testing::Test {
protected:
    FolderListing() {
        temp.Write("pictures/a.jpg", "a");
        temp.Write("pictures/.hidden.jpg", "h");
        temp.Write("pictures/notes.txt", "n");
        fs::create_directory(temp.File("pictures/folder.jpg"));
        fs::create_symlink(temp.File("pictures/a.jpg"), temp.File("pictures/link.jpg"));
        fs::create_symlink(temp.File("pictures/gone.jpg"), temp.File("pictures/dangling.jpg"));
        fs::create_directory_symlink(temp.File("pictures/folder.jpg"), temp.File("pictures/folderlink.jpg"));
    }

    std::string Folder() const { return temp.File("pictures"); }

    testsupport::TempFolder temp;
};

TEST_F(FolderListing, NormalFilesAreRegularFilesAndLinksToThemHiddenOnesApart) {
    std::optional<std::vector<std::string>> normal = platform::ListNormalFiles(Folder());
    ASSERT_TRUE(normal);
    std::sort(normal->begin(), normal->end());
    EXPECT_EQ(*normal, (std::vector<std::string>{".hidden.jpg", "a.jpg", "link.jpg", "notes.txt"}));
    std::optional<std::vector<std::string>> visible = platform::ListVisibleFiles(Folder());
    ASSERT_TRUE(visible);
    std::sort(visible->begin(), visible->end());
    EXPECT_EQ(*visible, (std::vector<std::string>{"a.jpg", "link.jpg", "notes.txt"}));
}

TEST_F(FolderListing, AMissingFolderListsNothingAndHoldsNothing) {
    for (const std::string& missing : {temp.File("none"), temp.File("pictures/a.jpg/inner")}) {
        SCOPED_TRACE(missing);
        const std::optional<std::vector<std::string>> listing = platform::ListNormalFiles(missing);
        ASSERT_TRUE(listing);
        EXPECT_TRUE(listing->empty());
        EXPECT_FALSE(platform::HoldsVisibleFile(missing, IsJpeg));
    }
}

TEST_F(FolderListing, AFolderHoldsAFileOnlyWhenAVisibleNormalFilePassesTheTest) {
    fs::remove(temp.File("pictures/a.jpg"));  // the link to it dangles now
    EXPECT_FALSE(platform::HoldsVisibleFile(Folder(), IsJpeg));  // only hidden ones, folders, dangling links
    EXPECT_TRUE(platform::HoldsVisibleFile(Folder(), [](std::string_view name) { return name == "notes.txt"; }));
    temp.Write("pictures/b.jpg", "b");
    EXPECT_TRUE(platform::HoldsVisibleFile(Folder(), IsJpeg));
}

}  // namespace
