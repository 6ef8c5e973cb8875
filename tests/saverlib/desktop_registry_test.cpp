/*
 * Tests the desktop registry reads and wallpaper setting against a registry store file in a
 * temporary folder and fake desktop programs. The fixture points PATH at one temporary bin folder
 * and clears XDG_CURRENT_DESKTOP and DISPLAY. ScopedEnvironment puts those, PATH and HOME back
 * afterwards. Each fake program is a shell script that appends its argument vector to calls.log. A
 * test drives SetWallpaper, SetDesktopWallpaper or RestoreDesktopWallpaper, then compares
 * LoggedCalls with the commands it expects and reads values back from the store with Stored. A
 * recorder catches message boxes, so failure texts can be compared word for word.
 */
#include "platform/desktop/desktop_wallpaper.h"
#include "platform/files/registry_store.h"
#include "saverlib/desktop_registry.h"
#include "saverlib/wallpaper.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace {

using namespace saver;
using platform::WallpaperResult;
using Calls = std::vector<std::vector<std::string>>;

// Puts the variables back as they were, set or not.
class ScopedEnvironment {
public:
    // Records each name's current value, or nullopt when it is unset, so the destructor can tell
    // an empty value from an absent one.
    explicit ScopedEnvironment(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    // Runs after the test body has changed the variables; setenv with overwrite 1 replaces
    // whatever was set in between, and unsetenv removes a variable that did not exist before.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    // Copying is deleted, so one object alone restores a given saved set.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // A std::map holds each name once, so a name listed twice is saved and restored once.
    std::map<std::string, std::optional<std::string>> saved_;
};

// Members are built before the constructor body runs, so temp exists when bin is created under it,
// and environment has saved the four variables before the body changes PATH and clears the other
// two.
class DesktopRegistry : public ::testing::Test {
protected:
    DesktopRegistry() {
        // PATH holds only the temporary bin folder, so a desktop program exists only when a test
        // installs a fake one; with the desktop name and display cleared, each test starts with no
        // desktop detected.
        std::filesystem::create_directories(temp.File("bin"));
        setenv("PATH", temp.File("bin").c_str(), 1);
        unsetenv("XDG_CURRENT_DESKTOP");
        unsetenv("DISPLAY");
    }

    // Overwrites the whole store file with the Control Panel\Desktop section header followed by
    // the given lines; an empty argument leaves a section with no entries.
    void WriteStore(const std::string& values) const { temp.Write("windows/registry.ini", "[Control Panel\\Desktop]\n" + values); }
    // Reads back through the same registry API the code under test uses: nullopt when the key
    // cannot be opened, otherwise whatever QueryText returns for the name.
    static std::optional<std::string> Stored(const char* name) {
        const auto key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
        return key ? key->QueryText(name) : std::nullopt;
    }

    // A program in the only PATH folder that logs its argument vector, one call a line, and then
    // runs body.
    void InstallFakeProgram(const std::string& name, const std::string& body = "exit 0") const {
        const std::string log = temp.File("calls.log");
        // printf reuses its format for every argument, so the program name and each argument are
        // each followed by the separator byte \037, and "$@" keeps each argument whole however
        // many blanks or quotes it holds; the second printf ends the call with a newline.
        temp.Write("bin/" + name, "#!/bin/sh\nprintf '%s\\037' " + name + " \"$@\" >> '" + log + "'\nprintf '\\n' >> '" +
                                      log + "'\n" + body + "\n");
        // Without the execute bit the script would not run when looked up through PATH.
        chmod(temp.File("bin/" + name).c_str(), 0755);
    }
    // Splits calls.log into calls at each newline and each call into arguments at each \037; for
    // the line "gsettings\037set\037" it yields gsettings and set, and the trailing separator
    // leaves an empty view that ends the inner loop.
    Calls LoggedCalls() const {
        Calls calls;
        std::string bytes = temp.Read("calls.log");
        for (std::size_t end; (end = bytes.find('\n')) != std::string::npos; bytes.erase(0, end + 1)) {
            std::vector<std::string>& call = calls.emplace_back();
            for (std::string_view line(bytes.data(), end); !line.empty();) {
                const std::size_t separator = line.find('\037');
                call.emplace_back(line.substr(0, separator));
                // When no separator is left, find returns npos, and min keeps remove_prefix within
                // the view, so the last piece is taken whole.
                line.remove_prefix(std::min(separator + 1, line.size()));
            }
        }
        return calls;
    }

    testsupport::TempFolder temp;
    testsupport::MessageBoxRecorder boxes;
    // HOME is saved too because one test points it into the temporary folder.
    ScopedEnvironment environment{"PATH", "XDG_CURRENT_DESKTOP", "DISPLAY", "HOME"};
    // The read functions fill this; tests set its values before each read because a failed read
    // leaves the old value in place.
    DesktopState desktop;
};

// Builds the argument vector of a gsettings set call; the value is wrapped in single quotes, so an
// empty value becomes ''.
std::vector<std::string> Gsettings(const char* schema, const char* key, const std::string& value) {
    return {"gsettings", "set", schema, key, "'" + value + "'"};
}

// Missing, blank, non-numeric and out-of-range text all read as 0 and still report Read, while
// blanks around a number are accepted; 99999 exceeds the int16 TileWallpaper field and gives 0.
TEST_F(DesktopRegistry, ValuesReadAsTheirNumberAndAsZeroWhenMissing) {
    struct Case {
        const char* values;
        std::int16_t tileWallpaper;
        std::int32_t screenSaveUsePassword;
    };
    const Case cases[] = {{"TileWallpaper=1\nScreenSaveUsePassword=1\n", 1, 1},
                          {"TileWallpaper=0\nScreenSaveUsePassword=0\n", 0, 0},
                          {"", 0, 0},
                          {"TileWallpaper= 1 \nScreenSaveUsePassword=2\n", 1, 2},
                          {"TileWallpaper=\n", 0, 0},
                          {"TileWallpaper=x\n", 0, 0},
                          {"TileWallpaper=99999\n", 0, 0}};
    for (const Case& c : cases) {
        WriteStore(c.values);
        // Starts both values at 7, so a value the read left untouched would show as 7 instead of
        // the expected 0.
        desktop = {7, 7};
        EXPECT_EQ(ReadTileWallpaper(desktop), DesktopValueRead::Read) << c.values;
        EXPECT_EQ(ReadScreenSavePassword(desktop), DesktopValueRead::Read) << c.values;
        EXPECT_EQ(desktop.TileWallpaperValue, c.tileWallpaper) << c.values;
        EXPECT_EQ(desktop.ScreenSaveUsePassword, c.screenSaveUsePassword) << c.values;
    }
    // No case, including non-numeric text, raises a message box.
    EXPECT_TRUE(boxes.Texts().empty());
}

// A 255-character value fails the read, keeps the old 1 and shows one box; the same number written
// in 254 characters reads, so the buffer limit lies between those two lengths.
TEST_F(DesktopRegistry, TileWallpaperLongerThanItsBufferFailsTheRead) {
    WriteStore("TileWallpaper=" + std::string(254, '0') + "1\n");
    desktop.TileWallpaperValue = 1;
    EXPECT_EQ(ReadTileWallpaper(desktop), DesktopValueRead::ValueNotRead);
    EXPECT_EQ(desktop.TileWallpaperValue, 1);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Failed to read Layout"});

    WriteStore("TileWallpaper=" + std::string(253, '0') + "1\n");
    EXPECT_EQ(ReadTileWallpaper(desktop), DesktopValueRead::Read);
    // The size stays 1: the successful second read adds no box.
    EXPECT_EQ(boxes.Texts().size(), 1u);
}

// Unlike TileWallpaper, ScreenSaveUsePassword text that is no number, even empty text, gives
// ValueNotRead, keeps the prior 1 and shows a box on each read.
TEST_F(DesktopRegistry, ScreenSavePasswordThatIsNoNumberIsReportedAsNotRead) {
    for (const char* text : {"yes", ""}) {
        WriteStore(std::string("ScreenSaveUsePassword=") + text + "\n");
        desktop.ScreenSaveUsePassword = 1;
        EXPECT_EQ(ReadScreenSavePassword(desktop), DesktopValueRead::ValueNotRead) << text;
        EXPECT_EQ(desktop.ScreenSaveUsePassword, 1);
    }
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>(2, "Failed to read ScreenSaveUsePassword")));
}

// A file with no section header cannot be opened as the key: both reads return KeyNotOpened, keep
// their values and show their own messages in call order.
TEST_F(DesktopRegistry, AStoreThatCannotBeOpenedKeepsBothValuesAndSaysSo) {
    temp.Write("windows/registry.ini", "not a store");
    desktop = {1, 1};
    EXPECT_EQ(ReadScreenSavePassword(desktop), DesktopValueRead::KeyNotOpened);
    EXPECT_EQ(ReadTileWallpaper(desktop), DesktopValueRead::KeyNotOpened);
    EXPECT_EQ(desktop.ScreenSaveUsePassword, 1);
    EXPECT_EQ(desktop.TileWallpaperValue, 1);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Failed to Open Registry Key Control Panel\\DesktopScreenSaveUsePassword",
                                                       "Faile to Open Registry: HKEY_CURRENT_USER\\Control Panel\\Desktop"}));
}

// With StoreFailureInBox false, both reads still return KeyNotOpened, but the failure is recorded
// in StoreFailureReported instead of a box, and the store file stays as it was.
TEST_F(DesktopRegistry, WhileTheShowRunsAStoreThatCannotBeReadShowsNoBox) {
    temp.Write("windows/registry.ini", "not a store");
    desktop.StoreFailureInBox = false;
    EXPECT_EQ(ReadTileWallpaper(desktop), DesktopValueRead::KeyNotOpened);
    EXPECT_EQ(ReadScreenSavePassword(desktop), DesktopValueRead::KeyNotOpened);
    EXPECT_TRUE(desktop.StoreFailureReported);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(temp.Read("windows/registry.ini"), "not a store");
}

// Only the exact texts Tile, Center and Stretch are kept; a different case, a trailing blank or
// empty text becomes Stretch and is written back into the style argument. Tile stores
// TileWallpaper 1 and WallpaperStyle 0, Center 0 and 0, Stretch 0 and 2.
TEST_F(DesktopRegistry, StyleWritesItsValuesAndAnyOtherTextBecomesStretch) {
    struct Case {
        const char* style;
        const char* tileWallpaper;
        const char* wallpaperStyle;
        const char* styleAfter;
    };
    const Case cases[] = {{"Tile", "1", "0", "Tile"},       {"Center", "0", "0", "Center"},
                          {"Stretch", "0", "2", "Stretch"}, {"center", "0", "2", "Stretch"},
                          {"Tile ", "0", "2", "Stretch"},   {"", "0", "2", "Stretch"}};
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    InstallFakeProgram("gsettings");
    for (const Case& c : cases) {
        std::string style = c.style;
        // noApply -1 returns RecordedOnly even though a GNOME desktop and gsettings are both
        // present.
        EXPECT_EQ(SetWallpaper("/pics/w.bmp", style, -1), WallpaperResult::RecordedOnly) << c.style;
        EXPECT_EQ(style, c.styleAfter);
        EXPECT_EQ(Stored("TileWallpaper"), c.tileWallpaper) << c.style;
        EXPECT_EQ(Stored("WallpaperStyle"), c.wallpaperStyle) << c.style;
    }
    // Comparing the optional with "" also requires the Wallpaper value to exist, so the store
    // holds an empty value, not a missing one.
    EXPECT_EQ(Stored("Wallpaper"), "") << "noApply -1 leaves the wallpaper alone";
    EXPECT_TRUE(LoggedCalls().empty());
}

// Each style maps to a GNOME option name, and the calls come in a fixed order: picture-options
// first, then the same file URI for the light and the dark key. The colon-separated name
// ubuntu:GNOME is handled as GNOME.
TEST_F(DesktopRegistry, GnomeGetsTheLayoutThenThePictureForLightAndDarkStyles) {
    const std::pair<const char*, const char*> layouts[] = {{"Tile", "wallpaper"}, {"Center", "centered"}, {"Stretch", "stretched"}};
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    InstallFakeProgram("gsettings");
    const std::string picture = temp.File("w.bmp");
    const std::string uri = "file://" + picture;
    for (const auto& [style, option] : layouts) {
        // Clearing the log each round leaves only this call's commands to compare.
        std::filesystem::remove(temp.File("calls.log"));
        std::string chosen = style;
        EXPECT_EQ(SetWallpaper(picture, chosen, 0), WallpaperResult::Applied) << style;
        EXPECT_EQ(LoggedCalls(), (Calls{Gsettings("org.gnome.desktop.background", "picture-options", option),
                                        Gsettings("org.gnome.desktop.background", "picture-uri", uri),
                                        Gsettings("org.gnome.desktop.background", "picture-uri-dark", uri)}))
            << style;
    }
    // The store keeps the plain path, not the file URI given to gsettings.
    EXPECT_EQ(Stored("Wallpaper"), picture);
}

// Cinnamon uses its own schema with a URI and no dark key, and MATE takes a plain file name; the
// lowercase name mate still selects MATE. i3 and an empty desktop name both fall back to feh with
// --bg-center.
TEST_F(DesktopRegistry, EachDesktopGetsItsOwnSettingsAndOthersFallBackToFeh) {
    struct Case {
        const char* desktopName;
        Calls expected;
    };
    const std::string picture = temp.File("w.bmp");
    const Case cases[] = {
        {"X-Cinnamon", {Gsettings("org.cinnamon.desktop.background", "picture-options", "centered"),
                        Gsettings("org.cinnamon.desktop.background", "picture-uri", "file://" + picture)}},
        {"mate", {Gsettings("org.mate.background", "picture-options", "centered"),
                  Gsettings("org.mate.background", "picture-filename", picture)}},
        {"i3", {{"feh", "--bg-center", picture}}},
        {"", {{"feh", "--bg-center", picture}}},
    };
    InstallFakeProgram("gsettings");
    InstallFakeProgram("feh");
    // feh is run only when an X display is named, so DISPLAY is set for the fallback cases.
    setenv("DISPLAY", ":7", 1);
    for (const Case& c : cases) {
        std::filesystem::remove(temp.File("calls.log"));
        setenv("XDG_CURRENT_DESKTOP", c.desktopName, 1);
        std::string style = "Center";
        EXPECT_EQ(SetWallpaper(picture, style, 0), WallpaperResult::Applied) << c.desktopName;
        EXPECT_EQ(LoggedCalls(), c.expected) << c.desktopName;
    }
}

// Builds the argument vector of an xfconf-query call on the xfce4-desktop channel that sets one
// property with -n, -t and the value.
std::vector<std::string> Xfconf(const std::string& property, const char* type, const std::string& value) {
    return {"xfconf-query", "-c", "xfce4-desktop", "-p", property, "-n", "-t", type, "-s", value};
}

// Fake xfconf-query body: when the third argument is -l it prints four property paths, of which
// two are last-image paths on different monitors; any other call succeeds and prints nothing.
constexpr const char* kTwoMonitorsListed =
    "[ \"$3\" = -l ] && printf '/backdrop/screen0/monitorVirtual1/workspace0/image-style\\n"
    "/backdrop/screen0/monitorVirtual1/workspace0/last-image\\n/backdrop/single-workspace-mode\\n"
    "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\\n'; exit 0";

// Xfce first lists the properties, then writes image-style and last-image for each workspace that
// has a last-image, in listing order. monitorVirtual1 appears twice in the listing but is written
// once, and single-workspace-mode gets no call; Tile becomes image-style 2. KDE receives the path
// alone and no style.
TEST_F(DesktopRegistry, XfceGetsThePictureOnEveryBackdropAndPlasmaThroughItsOwnProgram) {
    const std::string picture = temp.File("w.bmp");
    const std::string first = "/backdrop/screen0/monitorVirtual1/workspace0";
    const std::string second = "/backdrop/screen0/monitorHDMI-1/workspace0";
    struct Case {
        const char* desktopName;
        const char* style;
        Calls expected;
    };
    const Case cases[] = {
        {"XFCE", "Tile",
         {{"xfconf-query", "-c", "xfce4-desktop", "-l"}, Xfconf(first + "/image-style", "int", "2"),
          Xfconf(first + "/last-image", "string", picture), Xfconf(second + "/image-style", "int", "2"),
          Xfconf(second + "/last-image", "string", picture)}},
        {"KDE", "Center", {{"plasma-apply-wallpaperimage", picture}}},
    };
    InstallFakeProgram("xfconf-query", kTwoMonitorsListed);
    InstallFakeProgram("plasma-apply-wallpaperimage");
    InstallFakeProgram("feh");
    setenv("DISPLAY", ":7", 1);
    for (const Case& c : cases) {
        std::filesystem::remove(temp.File("calls.log"));
        setenv("XDG_CURRENT_DESKTOP", c.desktopName, 1);
        std::string style = c.style;
        EXPECT_EQ(SetWallpaper(picture, style, 0), WallpaperResult::Applied) << c.desktopName;
        EXPECT_EQ(LoggedCalls(), c.expected) << c.desktopName;
    }
    std::filesystem::remove(temp.File("calls.log"));
    // A listing that prints nothing leaves Xfce with no backdrop to set, and the result is
    // ApplyFailed.
    InstallFakeProgram("xfconf-query", "exit 0");
    setenv("XDG_CURRENT_DESKTOP", "XFCE", 1);
    std::string style = "Tile";
    EXPECT_EQ(SetWallpaper(picture, style, 0), WallpaperResult::ApplyFailed) << "an Xfce without a backdrop";
}

// An empty path clears the wallpaper. GNOME and MATE get option none and empty values. Xfce gets
// image-style 0 on each listed backdrop and no last-image write. KDE gets a plasmashell script
// that switches each desktop to a black colour. Other desktops tile a black PNG, written under the
// windows folder, with feh.
TEST_F(DesktopRegistry, AnEmptyPictureTakesTheWallpaperAwayOnEachDesktop) {
    const std::string backdrop = "/backdrop/screen0/monitorVirtual1/workspace0";
    struct Case {
        const char* desktopName;
        Calls expected;
    };
    const Case cases[] = {
        {"GNOME", {Gsettings("org.gnome.desktop.background", "picture-options", "none"),
                   Gsettings("org.gnome.desktop.background", "picture-uri", ""),
                   Gsettings("org.gnome.desktop.background", "picture-uri-dark", "")}},
        {"MATE", {Gsettings("org.mate.background", "picture-options", "none"), Gsettings("org.mate.background", "picture-filename", "")}},
        {"XFCE", {{"xfconf-query", "-c", "xfce4-desktop", "-l"}, Xfconf(backdrop + "/image-style", "int", "0"),
                  Xfconf("/backdrop/screen0/monitorHDMI-1/workspace0/image-style", "int", "0")}},
        {"KDE", {{"dbus-send", "--session", "--print-reply", "--type=method_call", "--dest=org.kde.plasmashell", "/PlasmaShell",
                  "org.kde.PlasmaShell.evaluateScript",
                  "string:desktops().forEach(function (d) { d.wallpaperPlugin = 'org.kde.color'; d.currentConfigGroup = "
                  "['Wallpaper', 'org.kde.color', 'General']; d.writeConfig('Color', '0,0,0'); });"}}},
        {"i3", {{"feh", "--bg-tile", temp.File("windows/wallpaper-black.png")}}},
    };
    for (const char* program : {"gsettings", "dbus-send", "feh"}) InstallFakeProgram(program);
    InstallFakeProgram("xfconf-query", kTwoMonitorsListed);
    setenv("DISPLAY", ":7", 1);
    // The store starts with an old wallpaper and tiling, so the empty Wallpaper after each call
    // shows the clear was recorded.
    WriteStore("Wallpaper=/old.bmp\nTileWallpaper=1\n");
    for (const Case& c : cases) {
        std::filesystem::remove(temp.File("calls.log"));
        setenv("XDG_CURRENT_DESKTOP", c.desktopName, 1);
        EXPECT_EQ(platform::SetDesktopWallpaper(""), WallpaperResult::Applied) << c.desktopName;
        EXPECT_EQ(LoggedCalls(), c.expected) << c.desktopName;
        EXPECT_EQ(Stored("Wallpaper"), "") << c.desktopName;
    }
    // The image given to feh must exist as a file QImage can load, with a black first pixel.
    const QImage black(QString::fromStdString(temp.File("windows/wallpaper-black.png")));
    ASSERT_FALSE(black.isNull());
    EXPECT_EQ(black.pixel(0, 0), qRgb(0, 0, 0));
}

// The lone non-UTF-8 byte reaches gsettings percent-encoded from its raw value, and calls[1] is
// the picture-uri call, between picture-options and picture-uri-dark.
TEST_F(DesktopRegistry, APathThatIsNotUtf8ReachesTheDesktopByItsBytes) {
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    InstallFakeProgram("gsettings");
    const std::string picture = temp.File("caf\xE9.bmp");
    std::string style = "Tile";
    EXPECT_EQ(SetWallpaper(picture, style, 0), WallpaperResult::Applied);
    const Calls calls = LoggedCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1], Gsettings("org.gnome.desktop.background", "picture-uri", "file://" + temp.Path() + "/caf%E9.bmp"));
}

// A path with blanks, both quote kinds and shell substitutions reaches feh unchanged as one
// argument. For gsettings it is percent-encoded into the URI, with each single quote
// backslash-escaped inside the quoted value.
TEST_F(DesktopRegistry, APathWithBlanksQuotesAndCommandsArrivesAsOneLiteralArgument) {
    const std::string picture = temp.File("a b 'c' \"d\" $(touch pwned) `touch pwned2`.bmp");
    setenv("DISPLAY", ":7", 1);
    InstallFakeProgram("feh");
    std::string style = "Tile";
    // No desktop is named yet, so this first call goes to feh; the GNOME call that follows adds
    // three more logged calls, giving four in all.
    EXPECT_EQ(SetWallpaper(picture, style, 0), WallpaperResult::Applied);

    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    InstallFakeProgram("gsettings");
    EXPECT_EQ(SetWallpaper(picture, style, 0), WallpaperResult::Applied);

    const std::string uri = "file://" + temp.Path() + "/a%20b%20\\'c\\'%20%22d%22%20$(touch%20pwned)%20%60touch%20pwned2%60.bmp";
    const Calls calls = LoggedCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"feh", "--bg-tile", picture}));
    EXPECT_EQ(calls[2], (std::vector<std::string>{"gsettings", "set", "org.gnome.desktop.background", "picture-uri", "'" + uri + "'"}));
    EXPECT_EQ(Stored("Wallpaper"), picture);
    // Neither substitution ran: a shell expanding them would have created these files in the
    // working directory.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned2"));
}

// What the desktop reported before a picture was set comes back as it was: feh's own record and
// the pictures it names, or the gsettings values as gsettings printed them.
TEST_F(DesktopRegistry, TheWallpaperTheDesktopReportedComesBack) {
    // HOME points into the temporary folder, so the fake feh and the restore both use this .fehbg.
    setenv("HOME", temp.File("home").c_str(), 1);
    setenv("DISPLAY", ":7", 1);
    // The record quotes a name holding a single quote and ends with a trailing blank; the restore
    // must write these exact bytes back and give feh the unquoted names.
    const std::string record = "#!/bin/sh\nfeh --no-fehbg --bg-fill '/pics/it'\\''s mine.png' '/pics/two.png' \n";
    temp.Write("home/.fehbg", record);
    // As feh does, it keeps a record of what it shows unless told not to.
    InstallFakeProgram("feh", "[ \"$1\" = --no-fehbg ] || printf 'feh --bg-center %s\\n' \"$2\" > \"$HOME/.fehbg\"");
    // The state is captured before SetWallpaper lets the fake feh overwrite .fehbg.
    const std::string state = platform::DesktopWallpaperState();
    std::string style = "Center";
    ASSERT_EQ(SetWallpaper(temp.File("w.bmp"), style, 0), WallpaperResult::Applied);
    // Confirms the record was replaced, so the equality after the restore proves the restore wrote
    // it back.
    ASSERT_NE(temp.Read("home/.fehbg"), record);
    std::filesystem::remove(temp.File("calls.log"));

    // The restore writes .fehbg itself and runs feh with --no-fehbg, so the fake leaves the
    // restored record alone.
    EXPECT_EQ(platform::RestoreDesktopWallpaper(state), WallpaperResult::Applied);
    EXPECT_EQ(temp.Read("home/.fehbg"), record);
    EXPECT_EQ(LoggedCalls(), (Calls{{"feh", "--no-fehbg", "--bg-fill", "/pics/it's mine.png", "/pics/two.png"}}));

    setenv("XDG_CURRENT_DESKTOP", "MATE", 1);
    // This fake answers get with 'zoom' for picture-options and a file name for any other key; the
    // restore passes these back to set with their quotes as printed.
    InstallFakeProgram("gsettings", "[ \"$1\" = get ] && { [ \"$3\" = picture-options ] && echo \"'zoom'\" || echo \"'/pics/old.jpg'\"; }; exit 0");
    const std::string mate = platform::DesktopWallpaperState();
    std::filesystem::remove(temp.File("calls.log"));
    EXPECT_EQ(platform::RestoreDesktopWallpaper(mate), WallpaperResult::Applied);
    EXPECT_EQ(LoggedCalls(), (Calls{{"gsettings", "set", "org.mate.background", "picture-options", "'zoom'"},
                                    {"gsettings", "set", "org.mate.background", "picture-filename", "'/pics/old.jpg'"}}));
    // A state naming a schema that belongs to none of the handled desktops is not applied and
    // reports RecordedOnly.
    EXPECT_EQ(platform::RestoreDesktopWallpaper("gsettings org.evil.schema x y"), WallpaperResult::RecordedOnly);
}

// Under GNOME without gsettings, the store still receives Wallpaper, TileWallpaper and
// WallpaperStyle, and the result is RecordedOnly.
TEST_F(DesktopRegistry, WithoutADesktopProgramTheStoreStillHoldsTheWallpaper) {
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    setenv("DISPLAY", ":7", 1);
    std::string style = "Tile";
    EXPECT_EQ(SetWallpaper(temp.File("w.bmp"), style, 0), WallpaperResult::RecordedOnly);
    EXPECT_EQ(Stored("Wallpaper"), temp.File("w.bmp"));
    EXPECT_EQ(Stored("TileWallpaper"), "1");
    EXPECT_EQ(Stored("WallpaperStyle"), "0");

    InstallFakeProgram("feh");
    // feh is not used as a fallback under GNOME or KDE, or without DISPLAY even when no desktop is
    // named, so the log stays empty.
    EXPECT_EQ(SetWallpaper(temp.File("w.bmp"), style, 0), WallpaperResult::RecordedOnly) << "feh would paint under GNOME's own background";
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    EXPECT_EQ(SetWallpaper(temp.File("w.bmp"), style, 0), WallpaperResult::RecordedOnly) << "and under KDE's";
    unsetenv("XDG_CURRENT_DESKTOP");
    unsetenv("DISPLAY");
    EXPECT_EQ(SetWallpaper(temp.File("w.bmp"), style, 0), WallpaperResult::RecordedOnly) << "feh needs an X display";
    EXPECT_TRUE(LoggedCalls().empty());
}

// A failing picture-uri-dark call still gives Applied; when every call fails, the refused
// picture-options call stops the sequence and gives ApplyFailed.
TEST_F(DesktopRegistry, ARefusedSettingFailsButAMissingDarkStyleDoesNot) {
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    std::string style = "Center";
    InstallFakeProgram("gsettings", "[ \"$3\" = picture-uri-dark ] && exit 1; exit 0");
    EXPECT_EQ(SetWallpaper(temp.File("w.bmp"), style, 0), WallpaperResult::Applied);

    std::filesystem::remove(temp.File("calls.log"));
    InstallFakeProgram("gsettings", "exit 1");
    EXPECT_EQ(SetWallpaper(temp.File("w.bmp"), style, 0), WallpaperResult::ApplyFailed);
    EXPECT_EQ(LoggedCalls().size(), 1u) << "nothing more is tried once the desktop refused the layout";
}

}  // namespace
