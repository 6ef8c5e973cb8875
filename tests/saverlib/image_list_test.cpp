/*
 * Tests building and walking the saver's image list. BuildImageList reads picture and clip names
 * from the image folder into a sorted array. NextImage hands names out in order or at random,
 * DropImage removes one, and SortImageList orders them. The fixture points ImageDir at a temp
 * images folder and WindowsDir at a temp Windows folder, seeds the generator from a fixed string,
 * and records message boxes rather than showing them. Results are read back from the context's
 * Names, ImageCount, Position and QuitFlag, and from the recorded texts.
 */
#include "saverlib/image_list.h"

#include "saverlib/random_numbers.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace saver;
namespace fs = std::filesystem;

class ImageList : public ::testing::Test {
protected:
    ImageList() {
        // The trailing separator matters: the no-images message quotes ImageDir as it stands, and
        // the tests expect it unchanged.
        context.settings.ImageDir = temp.File("images") + "/";
        context.settings.WindowsDir = temp.WindowsFolder() + "/";
        fs::create_directories(temp.WindowsFolder());
        // A fixed seed makes the random walk repeatable, so exact positions can be expected.
        SeedRandom(context.random, std::string("03-07-2001") + "12:34:56" + " 45296");
    }

    // Empty files are enough: the list never opens them.
    void AddImages(const std::vector<std::string>& names) const {
        for (const std::string& name : names) temp.Write("images/" + name, "");
    }

    std::vector<std::string> Listed() const {
        // Only the first ImageCount slots are in use; Names has more slots (Names[200] is checked
        // to be empty), so the unused tail is cut off.
        return {context.images.Names.begin(), context.images.Names.begin() + context.images.ImageCount};
    }

    std::vector<std::string> Walk(int steps) {
        std::vector<std::string> names;
        for (int i = 0; i < steps; ++i) {
            std::string name;
            // The first call also builds the list, so no test calls BuildImageList before walking.
            NextImage(context, name);
            names.push_back(name);
        }
        return names;
    }

    testsupport::TempFolder temp;
    testsupport::MessageBoxRecorder boxes;
    SaverContext context;
};

// A JPEG named ".jpeg" is a JPEG.
TEST_F(ImageList, TakesTheSixKindsInAnyCaseSortedByNameWithoutHiddenFiles) {
    // Kept are names with something before a .jpg, .jpeg, .gif, .bmp, .avi, .mov or .mpg ending,
    // in any case. Dropped are .txt, .jpe, pic.jpg.txt, the bare names jpg and jpeg, and every
    // name that starts with a dot.
    AddImages({"b.jpg", "A.Jpg", "B.JPG", "c.GIF", "d.bmp", "e.AVI", "f.mov", "g.MPG", "notes.txt", "x.jpeg", "Y.JPEG",
               "jpg", ".jpgx", ".JPG", "._b.jpg", ".thumb.gif", "pic.jpg.txt", "two.dots.gif", "z.jpe", "jpeg"});
    // A folder whose name ends in .jpg must not be listed.
    fs::create_directories(temp.File("images/folder.jpg"));
    BuildImageList(context);
    // Upper case sorts before lower case, so A, B and Y come before b.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"A.Jpg", "B.JPG", "Y.JPEG", "b.jpg", "c.GIF", "d.bmp", "e.AVI",
                                                  "f.mov", "g.MPG", "two.dots.gif", "x.jpeg"}));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(context.QuitFlag, 0);
}

TEST_F(ImageList, NothingToShowSaysSoAndEndsTheShow) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        bool createFolder;
    };
    // Three ways to have nothing to show: an empty folder, a folder of unwanted files, and no
    // folder at all.
    const Case cases[] = {
        {"empty folder", {}, true},
        {"only other files", {"readme.txt", "clip.wmv", "photo.png", "jpg"}, true},
        {"missing folder", {}, false},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder folder;
        testsupport::MessageBoxRecorder recorder;
        SaverContext fresh;
        fresh.settings.ImageDir = folder.File("images") + "/";
        fresh.settings.WindowsDir = folder.WindowsFolder() + "/";
        SeedRandom(fresh.random, "");
        if (c.createFolder) fs::create_directories(folder.File("images"));
        for (const std::string& name : c.files) folder.Write("images/" + name, "");

        // The list is reset for each order and asked three times, yet only two messages are
        // expected in all. An empty build says so once, and the later calls stay silent.
        for (std::int16_t order : {1, 2}) {
            fresh.images = {};
            fresh.settings.ImgOrder = order;
            for (int call = 0; call < 3; ++call) {
                // The name starts out non-empty to prove that NextImage clears it.
                std::string name = "unchanged";
                NextImage(fresh, name);
                EXPECT_EQ(name, "") << c.what << ", order " << order;
            }
        }
        const std::string message = "No image files available in " + fresh.settings.ImageDir;
        EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{message, message})) << c.what;
        // A QuitFlag of -1 ends the show.
        EXPECT_EQ(fresh.QuitFlag, -1) << c.what;
        EXPECT_EQ(fresh.images.ImageCount, 0) << c.what;
        // A missing folder does not switch to the Windows folder; ImageDir is left as it was.
        EXPECT_EQ(fresh.settings.ImageDir, folder.File("images") + "/") << c.what;
        // An empty list draws no random number.
        RandomState untouched;
        SeedRandom(untouched, "");
        // Comparing with a fresh state seeded the same way shows the generator was never advanced.
        EXPECT_EQ(fresh.random.values, untouched.values) << c.what;
    }
}

// The first 200 by name, as the wizard packs them, not the first the disk happens to hold.
TEST_F(ImageList, TakesTheFirstTwoHundredFilesByName) {
    std::vector<std::string> written;
    // Odd numbers get an upper-case prefix and even numbers a lower-case one, written from 249
    // down.
    for (int i = 249; i >= 0; --i) {
        char name[32];
        std::snprintf(name, sizeof name, i % 2 ? "IMG%03d.jpg" : "img%03d.jpg", i);
        written.push_back(name);
    }
    AddImages(written);
    BuildImageList(context);
    ASSERT_EQ(context.images.ImageCount, 200);
    std::set<std::string> listed;
    // Dropping the three-letter prefix compares only the numbers. The suffix checks then show that
    // the 200 files taken are 000 to 199, whatever the case of their prefix.
    for (const std::string& name : Listed()) listed.insert(name.substr(3));
    EXPECT_EQ(listed.size(), 200u);
    EXPECT_EQ(*listed.begin(), "000.jpg");
    EXPECT_EQ(*listed.rbegin(), "199.jpg");
    // The slot after the last one used stays empty.
    EXPECT_EQ(context.images.Names[200], "");
}

TEST_F(ImageList, UnreadableFolderFallsBackToTheWindowsFolder) {
    // A link to itself cannot be listed, like a drive that is not ready.
    fs::create_symlink(temp.File("loop"), temp.File("loop"));
    // The image folder is the loop, so it cannot be read.
    context.settings.ImageDir = temp.File("loop") + "/";
    temp.Write("windows/setup.bmp", "");
    // The .ini shows that the fallback folder is filtered like any other.
    temp.Write("windows/glowmar.ini", "");
    BuildImageList(context);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{temp.File("loop") + "/ can not be accessed; using " +
                                                       context.settings.WindowsDir}));
    // After the fallback, ImageDir is WindowsDir itself. QuitFlag stays 0 because setup.bmp can be
    // shown.
    EXPECT_EQ(context.settings.ImageDir, context.settings.WindowsDir);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"setup.bmp"}));
    EXPECT_EQ(context.QuitFlag, 0);
}

TEST_F(ImageList, SortComparesUtf16CodeUnits) {
    // U+1F600 is a surrogate pair (D83D DE00) and so sorts before U+FF61, although its UTF-8 bytes
    // sort after; upper case comes before lower case.
    const std::vector<std::string> names = {"\uFF61.jpg", "a.jpg", "\U0001F600.jpg", "\u00E9.jpg", "B.JPG", "Z.gif"};
    for (std::size_t i = 0; i < names.size(); ++i) context.images.Names[i] = names[i];
    // A used-looking name past ImageCount would sort first ("0" before "B"). It stays in place, so
    // the sort touches only the entries in use.
    context.images.Names[names.size()] = "0 not in use.jpg";
    context.images.ImageCount = static_cast<std::int16_t>(names.size());
    SortImageList(context.images);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"B.JPG", "Z.gif", "a.jpg", "\u00E9.jpg", "\U0001F600.jpg",
                                                  "\uFF61.jpg"}));
    EXPECT_EQ(context.images.Names[names.size()], "0 not in use.jpg");
}

// With SkipTitleImage set, the walk wraps to the second file, so the first file comes only once.
// With it clear, the walk wraps to the first file.
TEST_F(ImageList, InOrderWrapsToTheFirstOrSecondFile) {
    struct Case {
        std::int16_t skipTitleImage;
        std::vector<std::string> walk;
    };
    const Case cases[] = {
        {0, {"a.jpg", "b.gif", "c.avi", "a.jpg", "b.gif", "c.avi", "a.jpg"}},
        {1, {"a.jpg", "b.gif", "c.avi", "b.gif", "c.avi", "b.gif", "c.avi"}},
    };
    AddImages({"c.avi", "a.jpg", "b.gif"});
    for (const Case& c : cases) {
        context.images = {};
        context.settings.ImgOrder = 1;
        context.settings.SkipTitleImage = c.skipTitleImage;
        EXPECT_EQ(Walk(7), c.walk) << "SkipTitleImage " << c.skipTitleImage;
    }
}

TEST_F(ImageList, ADroppedFileLeavesTheWalkWhichGoesOnWithTheNext) {
    AddImages({"a.jpg", "b.gif", "c.avi", "d.bmp"});
    context.settings.ImgOrder = 1;
    // The walk stands on b.gif, the name just given.
    EXPECT_EQ(Walk(2), (std::vector<std::string>{"a.jpg", "b.gif"}));
    DropImage(context.images, "b.gif");  // the one just given
    DropImage(context.images, "x.jpg");  // not in the list: nothing changes
    // Dropping the current name leaves the position so that c.avi comes next, and the walk wraps
    // past d.bmp back to a.jpg.
    EXPECT_EQ(Walk(4), (std::vector<std::string>{"c.avi", "d.bmp", "a.jpg", "c.avi"}));
    DropImage(context.images, "a.jpg");  // before the position
    // Dropping a name before the position shifts the rest down, and the walk still goes on with
    // d.bmp rather than skipping it.
    EXPECT_EQ(Walk(3), (std::vector<std::string>{"d.bmp", "c.avi", "d.bmp"}));
    for (const char* name : {"c.avi", "d.bmp"}) DropImage(context.images, name);
    EXPECT_EQ(context.images.ImageCount, 0);
    EXPECT_EQ(Walk(2), (std::vector<std::string>{"", ""})) << "nothing left: empty names";
}

TEST_F(ImageList, NothingToShowInALockedShowIsSaidButEndsNothing) {
    // -1 marks the show as locked: the message is still shown, but QuitFlag stays 0.
    context.ShowLocked = -1;
    std::string name = "unchanged";
    NextImage(context, name);
    EXPECT_EQ(name, "");
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"No image files available in " + context.settings.ImageDir}));
    EXPECT_EQ(context.QuitFlag, 0);
}

TEST_F(ImageList, ListIsBuiltOnceOnTheFirstCall) {
    AddImages({"a.jpg", "b.jpg"});
    EXPECT_EQ(Walk(1), (std::vector<std::string>{"a.jpg"}));
    // 0.jpg would sort first, but it never appears and the count stays 2, so the list is not
    // rebuilt after the first call.
    AddImages({"0.jpg"});
    EXPECT_EQ(Walk(3), (std::vector<std::string>{"b.jpg", "a.jpg", "b.jpg"}));
    EXPECT_EQ(context.images.ImageCount, 2);
}

TEST_F(ImageList, RandomOrderFollowsTheGeneratorAndNeverRepeats) {
    AddImages({"e.jpg", "c.jpg", "a.jpg", "d.jpg", "b.jpg"});
    context.settings.ImgOrder = 2;
    // Positions computed by a separate transcription of the algorithm, not by running this code.
    const std::vector<int> positions = {1, 3, 4, 0, 4, 2, 0, 1, 4, 2, 3, 1, 0, 3, 4};
    const std::string sorted[] = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"};
    std::vector<std::string> expected;
    // Positions index the sorted list, so each is turned into the name at that place.
    for (int position : positions) expected.push_back(sorted[position]);
    EXPECT_EQ(Walk(static_cast<int>(positions.size())), expected);

    std::set<std::string> seen;
    std::string previous = expected.back();
    // Over 500 more steps, no name comes twice in a row, Position stays in 0 to 4, and all five
    // names turn up.
    for (const std::string& name : Walk(500)) {
        ASSERT_NE(name, previous);
        ASSERT_GE(context.images.Position, 0);
        ASSERT_LT(context.images.Position, 5);
        seen.insert(name);
        previous = name;
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(ImageList, RandomOrderWithOneFileRepeatsItAndWithTwoAlternates) {
    AddImages({"only.mpg"});
    context.settings.ImgOrder = 2;
    // With one file the no-repeat rule cannot hold, so the same name comes every time.
    EXPECT_EQ(Walk(3), (std::vector<std::string>{"only.mpg", "only.mpg", "only.mpg"}));

    AddImages({"other.bmp"});
    // Clearing the images makes the next call rebuild the list with the second file.
    context.images = {};
    const std::vector<std::string> walk = Walk(8);
    // With two files, the no-repeat rule forces strict alternation.
    for (std::size_t i = 1; i < walk.size(); ++i) EXPECT_NE(walk[i], walk[i - 1]) << i;
    EXPECT_EQ(std::set<std::string>(walk.begin(), walk.end()), (std::set<std::string>{"only.mpg", "other.bmp"}));
}

TEST_F(ImageList, ASingleFileHasNoTitleToSkipAndComesEveryTime) {
    AddImages({"title.jpg"});
    // Even with skipping on, a single file is shown every time.
    context.settings.SkipTitleImage = -1;
    EXPECT_EQ(Walk(3), (std::vector<std::string>{"title.jpg", "title.jpg", "title.jpg"}));
}

// The one list of endings both programs go by: pictures and clips in any case, nothing that only
// looks like one.
TEST(MediaNames, PicturesAndClipsByTheirEndingInAnyCase) {
    struct Case {
        const char* name;
        bool picture, video;
    };
    const Case cases[] = {
        {"a.jpg", true, false},  {"A.JPEG", true, false}, {"a.JpEg", true, false}, {"a.bmp", true, false},
        {"a.Gif", true, false},  {"a.avi", false, true},  {"a.MOV", false, true},  {"a.mpg", false, true},
        {"a.mpeg", false, false}, {"a.jpe", false, false}, {"a.jpg.txt", false, false}, {"a.exe", false, false},
        {"jpg", false, false},   {"", false, false},
    };
    // IsImageFileName must be exactly the union of the picture and clip tests. Note that .mpeg and
    // .jpe are neither.
    for (const Case& c : cases) {
        EXPECT_EQ(saver::IsPictureName(c.name), c.picture) << c.name;
        EXPECT_EQ(saver::IsVideoName(c.name), c.video) << c.name;
        EXPECT_EQ(saver::IsImageFileName(c.name), c.picture || c.video) << c.name;
    }
}

}  // namespace
