/*
 * Tests WriteImageList and ManifestText, which produce imglist.dat in the home folder. The file
 * starts with a quoted header line holding the file name and the clock's time. One quoted line
 * then follows per media file, giving its name, a fixed temp folder, the name again, its size and
 * BINARY. Every line ends in CR LF. The fixture's ManualClock supplies the header time, and Lines
 * splits the output while checking the line endings.
 */
#include "wizard/core/image_manifest.h"

#include "platform/runtime/manual_clock.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

using namespace wizard;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Fields give month-day-year and then hours:minutes:seconds, each with two digits, in the header
// line.
constexpr platform::LocalTime kAfternoon{2026, 12, 16, 14, 5, 9, 0};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    // Each CR LF ends one line and from moves past it. Text after the last CR LF is left over and
    // fails the check below.
    for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(text.substr(from, end - from));
    EXPECT_EQ(from, text.size()) << "every line ends with CR LF";
    return lines;
}

class ImageManifest : public ::testing::Test {
protected:
    ImageManifest() { std::filesystem::create_directories(temp.File("home")); }
    std::string Folder() const { return temp.File("pictures/"); }
    std::string Home() const { return temp.File("home/"); }
    void Put(const std::string& name, std::size_t size) const { temp.Write("pictures/" + name, std::string(size, 'x')); }
    ManifestResult Write() const { return WriteImageList(Folder(), Home(), kManifestTempFolder); }
    std::vector<std::string> Written() const { return Lines(temp.Read("home/imglist.dat")); }

    testsupport::TempFolder temp;
    platform::ManualClock clock{kAfternoon};
};

// Each file is named as it is: a web server serving the folder tells "Été à Paris.jpg" from "Été à paris.jpg".
TEST_F(ImageManifest, ListsTheMediaFilesInTheirLineFormatWithoutHiddenFiles) {
    Put("PHOTO01.JPG", 5);
    Put("my,pic.gif", 12);
    Put("intro.Mpg", 3);
    Put("a.Jpg", 1);
    Put("\xC3\x89t\xC3\xA9 \xC3\xA0 Paris.jpg", 2);
    Put("Montagne.jpeg", 4);
    // Not listed: .txt, .png, .mpeg and .exe files, and names starting with a dot, even with a
    // media ending. Endings match in any case.
    for (const char* other : {"notes.txt", "c.png", "d.mpeg", "setup.exe", "._a.jpg", ".thumb.gif"}) Put(other, 1);
    const ManifestResult result = Write();
    ASSERT_TRUE(result.written);
    EXPECT_TRUE(result.leftOut.empty());
    const std::vector<std::string> lines = Written();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "\"imglist.dat,12-16-2026 14:05:09\"");
    // After the header, lines may come in any order. A comma in a name is written as it is.
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 1, lines.end()),
                UnorderedElementsAre("\"PHOTO01.JPG,c:\\windows\\temp\\glowmar,PHOTO01.JPG,5,BINARY\"",
                                     "\"my,pic.gif,c:\\windows\\temp\\glowmar,my,pic.gif,12,BINARY\"",
                                     "\"intro.Mpg,c:\\windows\\temp\\glowmar,intro.Mpg,3,BINARY\"",
                                     "\"a.Jpg,c:\\windows\\temp\\glowmar,a.Jpg,1,BINARY\"",
                                     "\"Montagne.jpeg,c:\\windows\\temp\\glowmar,Montagne.jpeg,4,BINARY\"",
                                     "\"\xC3\x89t\xC3\xA9 \xC3\xA0 Paris.jpg,c:\\windows\\temp\\glowmar,\xC3\x89t\xC3\xA9 \xC3\xA0 Paris.jpg,2,BINARY\""));
}

TEST_F(ImageManifest, NamesThatWouldBreakTheQuotedLineAreLeftOutAndReported) {
    Put("ok.jpg", 1);
    // A quote, LF or CR in a name would break the quoted line. Such names are reported, leaving
    // only the header and ok.jpg.
    Put("say \"hi\".jpg", 1);
    Put("two\nlines.gif", 1);
    Put("cr\r.bmp", 1);
    const ManifestResult result = Write();
    ASSERT_TRUE(result.written);
    EXPECT_THAT(result.leftOut, UnorderedElementsAre("say \"hi\".jpg", "two\nlines.gif", "cr\r.bmp"));
    EXPECT_EQ(Written().size(), 2u);
}

TEST_F(ImageManifest, AFolderWithoutMediaGetsTheHeaderAlone) {
    Put("readme.txt", 4);
    const ManifestResult result = Write();
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.path, Home() + "imglist.dat");
    EXPECT_THAT(Written(), ElementsAre("\"imglist.dat,12-16-2026 14:05:09\""));
    EXPECT_FALSE(std::filesystem::exists(temp.File("pictures/imglist.dat"))) << "the picture folder is only read";
}

TEST_F(ImageManifest, WritingAgainReplacesTheOldListWhateverItsCase) {
    temp.Write("home/IMGLIST.DAT", std::string(100, 'x'));
    Put("one.jpg", 1);
    ASSERT_TRUE(Write().written);
    // Adding 9:54:51 to 14:05:09 lands exactly on midnight of the next day.
    clock.Advance(std::chrono::hours(10) - std::chrono::minutes(5) - std::chrono::seconds(9));
    ASSERT_TRUE(Write().written);
    EXPECT_THAT(temp.Read("home/IMGLIST.DAT"), ::testing::StartsWith("\"imglist.dat,12-17-2026\"\r\n"))
        << "midnight gives the date alone";
    // The old upper-case file is rewritten under its own name, and no lower-case file appears
    // beside it.
    EXPECT_FALSE(std::filesystem::exists(temp.File("home/imglist.dat")));
}

TEST_F(ImageManifest, AFailedWriteSaysSoAndNamesTheFile) {
    Put("one.jpg", 1);
    // A folder in the way makes the write fail, and the result still names the file path.
    std::filesystem::create_directories(temp.File("home/imglist.dat"));
    const ManifestResult result = Write();
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.path, Home() + "imglist.dat");
}

TEST(ManifestText, SizesBeyondFourGigabytesAreWrittenWhole) {
    // 5,000,000,000 needs more than 32 bits and must appear in full, not cut short.
    EXPECT_EQ(ManifestText("d", {{"MOVIE.AVI", 5'000'000'000LL}}, "t"),
              "\"imglist.dat,d\"\r\n\"MOVIE.AVI,t,MOVIE.AVI,5000000000,BINARY\"\r\n");
}

}  // namespace
