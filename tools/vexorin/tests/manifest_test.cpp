/*
 * Checks ParseManifest against tables of texts. The first test gives texts whose accepted entries
 * must come out in order with their lengths. The second gives texts that must be refused whole as
 * nullopt. Each case runs under SCOPED_TRACE with its description, so a failure names the case it
 * came from.
 */
#include "manifest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vexorin {
namespace {

// One file line as the wizard writes it.
std::string Line(const std::string& name, const std::string& length = "10") {
    // Quotes the name twice around a temp folder field with backslashes, then the length and
    // ",BINARY", and ends in CRLF, so each case varies only the part it tests.
    return "\"" + name + ",c:\\windows\\temp\\glowmar," + name + "," + length + ",BINARY\"\r\n";
}

// IsHeaderLine needs only this quoted start, compared without case, and a closing quote; the date
// is never read.
const std::string kHeader = "\"imglist.dat,03-14-2024 10:20:30\"\r\n";

struct ManifestCase {
    const char* what;
    std::string text;
    std::vector<ManifestEntry> expected;
};

TEST(ImageListParse, KeepsOnlyBareMediaNamesOfWellFormedLines) {
    using namespace std::string_literals;
    const std::string ok = Line("ok.jpg");
    // In the shortest-name case the text before the length is "a.jpg,a.jpg,x,a.jpg,a.jpg". Both 5
    // and 11 characters start and end it, with a comma after and before, and 5 is taken. The NUL
    // case uses the s suffix so the byte stays in the string.
    const std::vector<ManifestCase> cases = {
        {"the wizard's file", kHeader + Line("Photo01.jpg", "1234") + Line("Clip.avi", "0"),
         {{"Photo01.jpg", 1234}, {"Clip.avi", 0}}},
        {"every media extension in any case",
         Line("A.JPG") + Line("b.bmp") + Line("c.Gif") + Line("d.avi") + Line("e.MoV") + Line("f.mpg"),
         {{"A.JPG", 10}, {"b.bmp", 10}, {"c.Gif", 10}, {"d.avi", 10}, {"e.MoV", 10}, {"f.mpg", 10}}},
        {"lines ending in LF alone, last without end",
         "\"a.jpg,t,a.jpg,1,BINARY\"\n\"b.jpg,t,b.jpg,2,BINARY\"", {{"a.jpg", 1}, {"b.jpg", 2}}},
        {"blank lines", "\r\n\r\n" + Line("a.jpg") + "\n" + "   \r\n\t\n", {{"a.jpg", 10}}},
        {"a comma in the name", Line("My,pic.gif", "7"), {{"My,pic.gif", 7}}},
        {"the shortest name that starts and ends the line", "\"a.jpg,a.jpg,x,a.jpg,a.jpg,9,BINARY\"",
         {{"a.jpg", 9}}},
        {"a name of commas", "\",,.jpg,t,,,.jpg,1,BINARY\"", {{",,.jpg", 1}}},
        {"an empty temp folder", "\"a.jpg,,a.jpg,3,BINARY\"\r\n", {{"a.jpg", 3}}},
        {"names that leave the folder",
         Line("../x.jpg") + Line("a/b.jpg") + Line("a\\b.jpg") + Line("/x.jpg") + ok, {{"ok.jpg", 10}}},
        {"dot names", Line(".") + Line("..") + ok, {{"ok.jpg", 10}}},
        {"not a media file",
         Line("x.exe") + ok + Line("x.png") + Line("x.mpeg") + Line("x.jpg.exe"), {{"ok.jpg", 10}}},
        {"a JPEG under either ending", Line("x.jpeg") + ok, {{"x.jpeg", 10}, {"ok.jpg", 10}}},
        {"control characters in the name",
         Line("tab\tx.jpg") + Line("bell\x07.jpg") + Line("del\x7f.jpg") + Line("nul\0x.jpg"s) + Line("esc\x1b.gif") + ok,
         {{"ok.jpg", 10}}},
        {"a carriage return inside a line", "\"a\r.jpg,t,a\r.jpg,1,BINARY\"\r\n" + ok, {{"ok.jpg", 10}}},
    };
    for (const ManifestCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ParseManifest(c.text), c.expected);
    }
}

// Such a text must not count as a list that was fetched whole: nothing in it is taken.
TEST(ImageListParse, TextThatIsNotAListOfFilesIsRefusedWhole) {
    const std::string ok = Line("ok.jpg");
    // One bad line refuses the whole text even after good lines, which is why ok comes first in
    // many cases. "-3" fails because from_chars takes no sign for an unsigned type. "1e3" stops
    // after the 1 and leaves text unread. Twenty nines overflow 64 bits. With commas alone, the
    // name text starts with commas but ends in "b.jpg", so no start is also an end.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"blank lines", "\r\n  \r\n"},
        {"header alone", kHeader},
        {"only names that are not taken", kHeader + Line("../x.jpg") + Line("x.exe")},
        {"a log-in page", "<!DOCTYPE html>\r\n<html><head><title>Sign in</title></head>\r\n"
                          "<body><form action=\"/login\">Room number</form></body></html>\r\n"},
        {"a log-in page that quotes a list line", "<p>\r\n" + ok},
        {"a line without quotes", ok + "b.jpg,t,b.jpg,1,BINARY\r\n"},
        {"commas alone", "\"" + std::string(1000, ',') + "b.jpg,1,BINARY\""},
        {"the two name fields differ", ok + "\"a.jpg,t,b.jpg,3,BINARY\"\r\n"},
        {"length not in digits", ok + Line("a.jpg", "-3")},
        {"empty length", ok + Line("a.jpg", "")},
        {"length with an exponent", ok + Line("a.jpg", "1e3")},
        {"length beyond 64 bits", ok + Line("a.jpg", "99999999999999999999")},
        {"no BINARY at the end", ok + "\"a.jpg,t,a.jpg,3\"\r\n"},
        {"bytes of garbage", std::string("\x89\x00\xff\"\r\n\x1a", 7) + ok},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(ParseManifest(text), std::nullopt);
    }
}

}  // namespace
}  // namespace vexorin
