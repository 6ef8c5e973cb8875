/*
 * Tests the folder listing functions against one fixture folder holding a regular file, a hidden
 * file, a non-picture file, a folder, a link to a file, a dangling link and a link to a folder.
 * ListNormalFiles keeps hidden names, while ListVisibleFiles and ListVisibleFileSizes drop names
 * that start with a dot; all three drop folders and any link that does not resolve to a file. A
 * missing folder gives an engaged but empty result. Filtered listings come back in
 * case-insensitive name order, and a limit keeps the first names in that order.
 */
#include "platform/files/folder_listing.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Matches the lower-case suffix only, so "b.JPG" would not pass.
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
        // The target is never created, so this link resolves to nothing.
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

TEST_F(FolderListing, SizesAreTheFilesOwnAndALinksIsItsFiles) {
    // A size that cannot be confused with the one-byte files.
    temp.Write("pictures/b.jpg", std::string(4096, 'b'));
    std::optional<std::vector<platform::ListedFile>> listing = platform::ListVisibleFileSizes(Folder());
    ASSERT_TRUE(listing);
    std::sort(listing->begin(), listing->end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::vector<std::pair<std::string, std::int64_t>> sizes;
    // The structured binding takes ListedFile's two members in order, name then byte count.
    for (const auto& [name, bytes] : *listing) sizes.emplace_back(name, bytes);
    EXPECT_EQ(sizes, (std::vector<std::pair<std::string, std::int64_t>>{{"a.jpg", 1}, {"b.jpg", 4096}, {"link.jpg", 1}, {"notes.txt", 1}}));
    // value() throws on an empty optional, so this also checks that a missing folder gives an
    // engaged, empty result.
    EXPECT_TRUE(platform::ListVisibleFileSizes(temp.File("none")).value().empty()) << "a missing folder";
}

TEST_F(FolderListing, AMissingFolderListsNothingAndHoldsNothing) {
    // The second path runs through a regular file, which is not a folder either, and must list the
    // same as a missing one.
    for (const std::string& missing : {temp.File("none"), temp.File("pictures/a.jpg/inner")}) {
        SCOPED_TRACE(missing);
        const std::optional<std::vector<std::string>> listing = platform::ListNormalFiles(missing);
        ASSERT_TRUE(listing);
        EXPECT_TRUE(listing->empty());
        const std::optional<std::vector<std::string>> first = platform::ListVisibleFiles(missing, IsJpeg, 1);
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->empty());
    }
}

// The order a person sees: by name, without regard to case, whatever order the disk keeps.
TEST_F(FolderListing, ListingsComeInNameOrderAndAShortOneTakesTheFirstByName) {
    std::vector<std::string> expected{"a.jpg", "link.jpg"};
    // Names are written from p159 down to p100 and alternate between "P" (odd i) and "p", so
    // neither creation order nor a case-sensitive sort gives the expected order.
    for (int i = 59; i >= 0; --i) {
        const std::string name = (i % 2 ? "P" : "p") + std::to_string(100 + i) + ".jpg";
        temp.Write("pictures/" + name, "p");
        expected.push_back(name);
    }
    // Sorting on the name without its first letter gives a case-insensitive order for these names;
    // the first two entries stay in front because 'a' and 'l' come before 'p'.
    std::sort(expected.begin() + 2, expected.end(), [](const std::string& a, const std::string& b) { return a.substr(1) < b.substr(1); });
    const std::optional<std::vector<std::string>> all = platform::ListVisibleFiles(Folder(), [](std::string_view name) {
        return name.ends_with(".jpg");
    }, 100);
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, expected) << "no hidden file, folder or dangling link";
    const std::optional<std::vector<std::string>> three = platform::ListVisibleFiles(Folder(), IsJpeg, 3);
    ASSERT_TRUE(three);
    // The limit takes the first three by name, not the first three the disk returns.
    EXPECT_EQ(*three, (std::vector<std::string>{"a.jpg", "link.jpg", "p100.jpg"}));
    const std::optional<std::vector<platform::ListedFile>> sized = platform::ListVisibleFileSizes(Folder());
    ASSERT_TRUE(sized);
    // The sized listing has no filter, so notes.txt joins at index 2, between link.jpg and
    // p100.jpg, and P159.jpg comes last.
    ASSERT_EQ(sized->size(), expected.size() + 1);
    EXPECT_EQ((*sized)[2].name, "notes.txt");
    EXPECT_EQ((*sized)[3].name, "p100.jpg");
    EXPECT_EQ(sized->back().name, "P159.jpg");
    const std::optional<std::vector<std::string>> none = platform::ListVisibleFiles(Folder(), IsJpeg, 0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

}  // namespace
