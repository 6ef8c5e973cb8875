/*
 * Checks the text the setup writes for desktop entries and menus: Exec quoting, string escaping, a
 * link entry, XML escaping in the merged menu, and the form of menu ids.
 */
#include "tools/setup/desktop_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopEntry, ExecQuotesByTheDesktopEntryRules) {
    // An argument with blanks, quotes or shell characters is quoted. Inside quotes, $, a double
    // quote, ` and a backslash each take a backslash that string escaping then doubles, and % is
    // doubled everywhere.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"/w/glowmar", "/s"}, "/w/glowmar /s"},
        {{"/w/bins42.exe", "My Saver"}, "/w/bins42.exe \"My Saver\""},
        {{"/w/x", "100%"}, "/w/x 100%%"},
        {{"/my dir/x", "$HOME", "a\"b", "c`d", "back\\slash"},
         "\"/my dir/x\" \"\\\\$HOME\" \"a\\\\\"b\" \"c\\\\`d\" \"back\\\\\\\\slash\""},
        {{"/w/x", ""}, "/w/x \"\""},
        {{"/w/x", "a;b", "~", "x>y"}, "/w/x \"a;b\" \"~\" \"x>y\""},
    };
    for (const auto& [argv, exec] : cases) EXPECT_EQ(setup::DesktopExecValue(argv), exec) << argv.back();
}

TEST(DesktopEntry, StringsAndMenuTextsAreEscaped) {
    EXPECT_EQ(setup::DesktopStringValue(" a\\b\tc"), "\\sa\\\\b\\tc");
    EXPECT_EQ(setup::LinkEntry("Site", "https://example.org/?a=1", ""),
              "[Desktop Entry]\nType=Link\nVersion=1.0\nName=Site\nURL=https://example.org/?a=1\n");
    const std::string menu = setup::MergedMenu("id", "id.directory", {"a&b.desktop"});
    EXPECT_NE(menu.find("<Filename>a&amp;b.desktop</Filename>"), std::string::npos) << menu;
}

TEST(DesktopEntry, MenuIdsAreSafeAndDifferPerName) {
    // 19 is the length of "glowmar-test-saver-"; the rest of the id tells apart names that read
    // alike.
    EXPECT_EQ(setup::MenuId("Test Saver").substr(0, 19), "glowmar-test-saver-");
    EXPECT_NE(setup::MenuId("Test Saver"), setup::MenuId("Test-Saver"));
    const std::string odd = setup::MenuId("Übel & \"Gut\"");
    EXPECT_EQ(odd.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos) << odd;
}

}  // namespace
