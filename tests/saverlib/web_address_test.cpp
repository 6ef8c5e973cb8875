/*
 * Tests the address checks used by the update and link settings. IsWebAddress takes only http or
 * https with a host and no character that could break the value apart. IsLinkAddress also accepts
 * mailto addresses. IsEmptyWebAddress treats a bare scheme as empty, and WebUpdatePossible weighs
 * the address together with the system version.
 */
#include "saverlib/web_address.h"

#include <gtest/gtest.h>

namespace {

using saver::IsEmptyWebAddress;
using saver::IsWebAddress;

// The scheme matches in any case. User info, ports, bracketed IPv6 hosts, queries and fragments
// are accepted. An empty host, a non-numeric port, an unclosed bracket, other schemes, a missing
// scheme, blanks, quotes, tabs, line breaks and the delete character each cause a rejection.
TEST(WebAddress, OnlyHttpOrHttpsWithAHostAndNothingThatCouldSplitIt) {
    const struct {
        const char* address;
        bool accepted;
    } cases[] = {
        {"http://example.org", true},
        {"HTTPS://Example.org/new?set=1&size=2", true},
        {"https://user@example.org:8080/pics/", true},
        {"http://[::1]:80/x", true},
        {"http://example.org#top", true},
        {"http://", false},
        {"https://", false},
        {"http:///pics/", false},
        {"http://:80/", false},
        {"http://user@/pics", false},
        {"http://example.org:eighty/", false},
        {"http://[::1/", false},
        {"ftp://example.org/", false},
        {"mailto:someone@example.org", false},
        {"www.example.org/pics/", false},
        {"-o/tmp/x", false},
        {"", false},
        {"http://example.org/my pics/", false},
        {" http://example.org/", false},
        {"http://example.org/\"x\"", false},
        {"https://example.org/it's", false},
        {"http://example.org/\tx", false},
        {"http://example.org/\x7f", false},
        {"http://example.org/\nInjected=1", false},
        {"http\xC5\xBF://example.org/", false},  // a long s, which folds to "s" only outside A to Z
    };
    for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.accepted) << c.address;
}

TEST(WebAddress, ALinkIsAWebAddressOrAMailtoAddress) {
    for (const char* address : {"http://example.org", "mailto:someone@example.org", "MAILTO:a@b?subject=Hello%20there"})
        EXPECT_TRUE(saver::IsLinkAddress(address)) << address;
    for (const char* address : {"mailto:", "mailto:a b@example.org", "mailto:\"a\"@b", "mailto:a@b\nX", "javascript:alert(1)",
                                "http://", "file:///etc/passwd", ""})
        EXPECT_FALSE(saver::IsLinkAddress(address)) << address;
}

TEST(WebAddress, ABoxWithOnlyTheSchemeCountsAsEmpty) {
    for (const char* text : {"", "   ", "http://", "https://", "HTTP://", " https:// "}) EXPECT_TRUE(IsEmptyWebAddress(text)) << text;
    for (const char* text : {"http://a", "ftp://", "http:/", "x", "http\xC5\xBF://"}) EXPECT_FALSE(IsEmptyWebAddress(text)) << text;
}

// A default SettingsState with a valid address allows the update. OsVer "Win3X" blocks even a good
// address. Under "win95" the address alone decides: empty, bare or containing a blank each block
// it.
TEST(WebAddress, TheUpdateNeedsAnAddressAndASystemOtherThanWin3x) {
    saver::SettingsState settings;
    settings.IntUpdateLoc = "http://example.org/pics/";
    EXPECT_TRUE(saver::WebUpdatePossible(settings));
    settings.OsVer = "Win3X";
    EXPECT_FALSE(saver::WebUpdatePossible(settings));
    settings.OsVer = "win95";
    for (const char* address : {"", "http://", "http://example.org/a b"}) {
        settings.IntUpdateLoc = address;
        EXPECT_FALSE(saver::WebUpdatePossible(settings)) << address;
    }
}

}  // namespace
