/*
 * Checks StartsAsItsKind on pairs of a file name and its first bytes, each with the expected
 * answer. For every name it also checks that an HTML page start is refused. The s suffix keeps NUL
 * bytes inside the heads, where a plain char pointer would stop.
 */
#include "media_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexorin {
namespace {

using namespace std::string_literals;

struct HeadCase {
    const char* name;
    std::string head;
    bool kept;
};

TEST(MediaKind, AFileStartsAsTheKindItsNameSays) {
    const std::string html = "<html><head>";
    // The RIFF case with other bytes at offset 8 fails on the second half of IsAvi. a.exe is
    // refused by its name before its head is looked at.
    const std::vector<HeadCase> cases = {
        {"a.jpg", "\xFF\xD8\xFF\xE0\0\x10JFIF\0\1"s, true},
        {"A.JPG", "\xFF\xD8\xFF\xE1"s, true},
        {"Montagne enneig\xC3\xA9" "e.jpeg", "\xFF\xD8\xFF\xE0\0\x10JFIF\0\1"s, true},  // a JPEG under either ending
        {"a.JPEG", "GIF89a"s, false},
        {"a.jpg", "\xFF\xD8 sun"s, false},
        {"a.jpg", "GIF89a"s, false},
        {"a.bmp", "BM\x36\0\0\0"s, true},
        {"a.gif", "GIF87a\1\0"s, true},
        {"a.gif", "GIF88a"s, false},
        {"a.avi", "RIFF\0\0\0\0AVI LIST"s, true},
        {"a.avi", "RIFF\0\0\0\0WAVEfmt "s, false},
        {"a.mov", "\0\0\0\x14" "ftypqt  "s, true},
        {"a.mov", "\0\0\0\x08" "wide"s, true},
        {"a.mov", "\0\0\0\x08" "junk"s, false},
        {"a.mpg", "\0\0\1\xBA\x44\0"s, true},
        {"a.mpg", "\0\0\1\xB3\x16\0"s, true},
        {"a.mpg", "\0\0\1\xE0"s, false},
        {"a.jpg", "\xFF\xD8"s, false},  // shorter than its signature
        {"a.jpg", "", false},
        {"a.exe", "MZ\x90\0"s, false},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.head);
        EXPECT_EQ(StartsAsItsKind(c.name, c.head), c.kept);
        EXPECT_FALSE(StartsAsItsKind(c.name, html));
    }
}

}  // namespace
}  // namespace vexorin
