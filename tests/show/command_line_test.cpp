/*
 * Tests the start-up decisions: the mode a command line selects, how arguments are joined and
 * trimmed, the program's base name, the flying constants chosen by screen width, and when the show
 * is topmost or a web update is due.
 */
#include "saver/show/command_line.h"
#include "saver/show/exe_base_name.h"
#include "saver/show/form1.h"

#include <gtest/gtest.h>

namespace {

using show::SaverMode;

// The switch letters match in any case. "/p" and "/a" select their modes with or without a number
// after them, and "/3w" needs its "w". "/s" shows only as the whole line, and so does an empty
// line. Any other text configures, including "/s" with a blank before or after it.
TEST(CommandLine, SwitchesChooseTheMode) {
    const std::pair<const char*, SaverMode> cases[] = {
        {"/p", SaverMode::Preview},
        {"/P 1234", SaverMode::Preview},
        {"/p:1234", SaverMode::Preview},
        {"/a", SaverMode::ChangePassword},
        {"/A 99", SaverMode::ChangePassword},
        {"/3w https://example.org", SaverMode::OpenAddress},
        {"/3W HTTPS://Example.org", SaverMode::OpenAddress},
        {"/s", SaverMode::Show},
        {"/S", SaverMode::Show},
        {"", SaverMode::Show},
        {"/s ", SaverMode::Configure},
        {" /s", SaverMode::Configure},
        {"/c", SaverMode::Configure},
        {"/c:4711", SaverMode::Configure},
        {"/c 4711", SaverMode::Configure},
        {"/3", SaverMode::Configure},
        {"anything", SaverMode::Configure},
    };
    for (const auto& [line, mode] : cases) EXPECT_EQ(show::ModeOfCommandLine(line), mode) << '"' << line << '"';
}

// The address is the text after the switch, with its case kept. Without one it is "".
TEST(CommandLine, TheAddressKeepsItsCase) {
    EXPECT_EQ(show::AddressOfCommandLine("/3W HTTPS://Example.org/A"), "HTTPS://Example.org/A");
    EXPECT_EQ(show::AddressOfCommandLine("/3w"), "");
}

// JoinCommandLine skips argv[0] and joins the remaining arguments with single blanks; with only
// the program name it returns "". TrimBlanks removes leading and trailing blanks, and a line of
// blanks becomes "".
TEST(CommandLine, ArgumentsJoinIntoOneLine) {
    char program[] = "glowmar", a[] = "/3w", b[] = "https://x.org/a";
    char* argv[] = {program, a, b};
    EXPECT_EQ(show::JoinCommandLine(3, argv), "/3w https://x.org/a");
    EXPECT_EQ(show::JoinCommandLine(1, argv), "");
    EXPECT_EQ(show::TrimBlanks("  /c:12 "), "/c:12");
    EXPECT_EQ(show::TrimBlanks("   "), "");
}

// The directory and the extension are dropped. A blank in the name is kept, and a dot in a folder
// name does not count as an extension.
TEST(StartUp, ProgramBaseName) {
    EXPECT_EQ(show::BaseNameOfProgram("/usr/bin/glowmar"), "glowmar");
    EXPECT_EQ(show::BaseNameOfProgram("/opt/savers/Blue Sky.scr"), "Blue Sky");
    EXPECT_EQ(show::BaseNameOfProgram("glowmar"), "glowmar");
    EXPECT_EQ(show::BaseNameOfProgram("/a.b/glowmar"), "glowmar");
    EXPECT_EQ(show::BaseNameOfProgram(""), "");
}

// 800, 1024 and 1280 each have constants of their own. Other widths, such as 1152 and 1920, get
// growth 2 and divisor 150.
TEST(StartUp, FlyingConstantsByScreenWidth) {
    const std::tuple<int, int, int> cases[] = {{800, 4, 175}, {1024, 3, 125}, {1280, 8, 225}, {1152, 2, 150}, {1920, 2, 150}};
    for (const auto& [width, growth, divisor] : cases) {
        const show::FlyingConstants constants = show::FlyingConstantsForWidth(width);
        EXPECT_EQ(constants.growthPercent, growth) << width;
        EXPECT_EQ(constants.levelDivisor, divisor) << width;
    }
}

// A show that requires the password is topmost whatever else it has to show: its own update and
// projector windows stand over it, no other program's.
TEST(StartUp, TheShowIsTopmostWhenLockedOrWhenNothingMustAppearOverIt) {
    saver::SettingsState plain;
    saver::SettingsState update;
    update.IntUpdateFlag = 1;
    update.IntUpdateLoc = "https://example.org/pics";
    saver::SettingsState oldSystem = update;
    oldSystem.OsVer = "Win3X";
    saver::SettingsState noAddress = update;
    noAddress.IntUpdateLoc = "http://";
    saver::SettingsState projector;
    projector.FlashMode = -1;
    // plain, oldSystem and noAddress are topmost when unlocked, because no update window will run:
    // there is no address, or the system is Win3X. update and projector are not, as a window of
    // their own must come above the show.
    const std::pair<const saver::SettingsState*, bool> cases[] = {
        {&plain, true}, {&update, false}, {&oldSystem, true}, {&noAddress, true}, {&projector, false}};
    for (const auto& [settings, open] : cases) {
        EXPECT_EQ(show::ShowIsTopmost(*settings, false), open) << settings->IntUpdateLoc << " " << settings->FlashMode;
        // With the lock argument true, every case is topmost.
        EXPECT_TRUE(show::ShowIsTopmost(*settings, true)) << settings->IntUpdateLoc << " " << settings->FlashMode;
    }
}

// A scheme alone, in any case and with blanks about it, is no address: no update runs and nothing
// has to stand over the show.
TEST(StartUp, ABareSchemeIsNoUpdateAddress) {
    const std::pair<const char*, bool> cases[] = {{"", false},        {"http://", false},  {"https://", false},
                                                  {"HTTPS://", false}, {" http:// ", false}, {"https://example.org/pics", true}};
    for (const auto& [address, isAddress] : cases) {
        saver::SettingsState settings;
        settings.IntUpdateFlag = 1;
        settings.IntUpdateFreq = 1;
        settings.IntUpdateLoc = address;
        // With the update flag and frequency 1 set, WebUpdateDue is true only for a real address.
        // ShowIsTopmost gives the opposite, because a due update must be able to appear over the
        // show.
        EXPECT_EQ(show::WebUpdateDue(settings, "2026-12-17"), isAddress) << address;
        EXPECT_EQ(show::ShowIsTopmost(settings, false), !isAddress) << address;
    }
}

}  // namespace
