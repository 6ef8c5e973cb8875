/*
 * Checks the per-user settings store behind the desktop registry key: opening a missing store
 * seeds fresh desktop values, and key and value names match without regard to case. Values
 * round-trip exactly and survive other instances' writes. Each write replaces the file whole with
 * owner-only mode, and input that the line-based file cannot hold is refused. Each test gets its
 * own temporary folder from the fixture. The helpers read the store's bytes, mode and folder
 * listing directly, so the checks see the file rather than only the key's answers.
 */
#include "platform/files/registry_store.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using platform::RegistryKey;

class RegistryStore : public ::testing::Test {
protected:
    std::string StoreBytes() const { return temp.Read("windows/registry.ini"); }
    void WriteStore(const std::string& bytes) const { temp.Write("windows/registry.ini", bytes); }
    // Keeps the permission, setuid, setgid and sticky bits, so a store written 0600 compares equal
    // to 0600u.
    mode_t StoreMode() const {
        struct stat info {};
        stat(platform::RegistryStorePath().c_str(), &info);
        return info.st_mode & 07777;
    }
    std::vector<std::string> WindowsFolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temp.WindowsFolder()))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // Throws rather than asserts, so it can return a key by value from a static helper; a throw
    // fails the calling test.
    static RegistryKey OpenDesktop() {
        std::optional<RegistryKey> key = RegistryKey::Open(platform::kDesktopKeyPath);
        if (!key) throw std::runtime_error("the desktop key did not open");
        return *key;
    }

    testsupport::TempFolder temp;
};

// No store exists yet, so this first open is the one that creates and seeds it.
TEST_F(RegistryStore, FirstUseSeedsTheValuesOfAFreshDesktop) {
    const RegistryKey key = OpenDesktop();
    const std::pair<const char*, const char*> fresh[] = {{"TileWallpaper", "0"},         {"WallpaperStyle", "0"},
                                                         {"Wallpaper", ""},              {"ScreenSaveUsePassword", "0"},
                                                         {"ScreenSaveActive", "1"},      {"ScreenSaveTimeOut", "900"}};
    for (const auto& [name, text] : fresh) EXPECT_EQ(key.QueryText(name), text) << name;
    EXPECT_EQ(key.QueryText("NoSuchValue"), std::nullopt);
    // The seeded values reach the file as name=value lines, one per line.
    EXPECT_NE(StoreBytes().find("ScreenSaveUsePassword=0\n"), std::string::npos);
    EXPECT_EQ(StoreMode(), 0600u);
}

TEST_F(RegistryStore, KeyAndValueNamesMatchWithoutRegardToCase) {
    // Only the desktop key opens; a sibling key and the parent key are both refused.
    ASSERT_TRUE(RegistryKey::Open("control panel\\DESKTOP"));
    EXPECT_FALSE(RegistryKey::Open("Control Panel\\Colors"));
    EXPECT_FALSE(RegistryKey::Open("Control Panel"));

    RegistryKey key = OpenDesktop();
    ASSERT_TRUE(key.SetText("tilewallpaper", "1"));
    EXPECT_EQ(key.QueryText("TILEWALLPAPER"), "1");
    const std::string bytes = StoreBytes();
    // Setting through a lower-case name updates the existing entry in place instead of adding a
    // second one.
    EXPECT_NE(bytes.find("\nTileWallpaper=1\n"), std::string::npos) << "the stored spelling stays";
    EXPECT_EQ(bytes.find("tilewallpaper"), std::string::npos);
}

TEST_F(RegistryStore, ValuesPersistAcrossInstancesVerbatim) {
    // Each text holds something a line parser could misread: spaces at both ends, quotes, an '=',
    // a section header, a path with spaces and '$', and non-ASCII bytes.
    const char* texts[] = {"", " padded ", "\"quoted\"", "a=b", "/pics/a b/$(x).bmp", "[section]", "\xC3\xBC"};
    const auto name = [](std::size_t i) { return "Value" + std::to_string(i); };
    {
        RegistryKey key = OpenDesktop();
        for (std::size_t i = 0; i < std::size(texts); ++i) ASSERT_TRUE(key.SetText(name(i), texts[i])) << texts[i];
    }
    const RegistryKey reopened = OpenDesktop();
    for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(reopened.QueryText(name(i)), texts[i]) << texts[i];
    // A seeded value is still there after others were added.
    EXPECT_EQ(reopened.QueryText("ScreenSaveTimeOut"), "900");
}

// Both keys are open before either writes, so the first key's set succeeds only if it takes the
// store as it now stands and not as it was at its open.
TEST_F(RegistryStore, ASetKeepsWhatAnotherInstanceWroteMeanwhile) {
    RegistryKey first = OpenDesktop();
    RegistryKey second = OpenDesktop();
    ASSERT_TRUE(second.SetText("ScreenSaveUsePassword", "1"));
    ASSERT_TRUE(first.SetText("Wallpaper", "/w.bmp"));
    const RegistryKey reopened = OpenDesktop();
    EXPECT_EQ(reopened.QueryText("ScreenSaveUsePassword"), "1");
    EXPECT_EQ(reopened.QueryText("Wallpaper"), "/w.bmp");
}

TEST_F(RegistryStore, AWriteReplacesTheFileWholeWithOwnerOnlyMode) {
    OpenDesktop();
    chmod(platform::RegistryStorePath().c_str(), 0644);
    ASSERT_TRUE(OpenDesktop().SetText("Wallpaper", "/w.bmp"));
    // No temporary file is left beside the store once the write is done.
    EXPECT_EQ(WindowsFolderNames(), std::vector<std::string>{"registry.ini"});
    EXPECT_EQ(StoreMode(), 0600u);
}

TEST_F(RegistryStore, NamesAndTextsThatCannotBeStoredAreRefused) {
    RegistryKey key = OpenDesktop();
    const std::string before = StoreBytes();
    // Names that are empty or hold '=', CR, LF or NUL, and texts with CR, LF or NUL, are all
    // refused; the second text would otherwise write a TileWallpaper line of its own.
    const std::pair<std::string, std::string> refused[] = {
        {"", "1"}, {"A=B", "1"}, {"A\nB", "1"}, {"A\rB", "1"}, {std::string("A\0B", 3), "1"},
        {"Wallpaper", "a\nTileWallpaper=1"}, {"Wallpaper", "a\r"}, {"Wallpaper", std::string("a\0b", 3)}};
    for (const auto& [name, text] : refused) EXPECT_FALSE(key.SetText(name, text)) << name << "=" << text;
    EXPECT_EQ(StoreBytes(), before);
    EXPECT_EQ(key.QueryText("Wallpaper"), "");
}

// The store here is damaged in several ways: empty, no section, a line before any section, the
// wrong section, a line without '=', an empty name, and one name twice differing only in case. An
// empty file counts as damaged, not as missing, so it is not seeded.
TEST_F(RegistryStore, ADamagedStoreIsNeitherReadNorOverwritten) {
    const char* damaged[] = {
        "",
        "garbage",
        "TileWallpaper=1\n",
        "[Control Panel\\Colors]\nTileWallpaper=1\n",
        "[Control Panel\\Desktop]\nTileWallpaper\n",
        "[Control Panel\\Desktop]\n=1\n",
        "[Control Panel\\Desktop]\nScreenSaveUsePassword=1\nscreensaveusepassword=0\n",
    };
    for (const char* bytes : damaged) {
        RegistryKey openedBefore = OpenDesktop();
        WriteStore(bytes);
        EXPECT_FALSE(RegistryKey::Open(platform::kDesktopKeyPath)) << bytes;
        EXPECT_FALSE(openedBefore.SetText("Wallpaper", "/w.bmp")) << bytes;
        EXPECT_EQ(StoreBytes(), bytes);
        // Removing the file lets the next round's open seed a fresh store before that round's
        // damage is written.
        std::filesystem::remove(platform::RegistryStorePath());
    }
}

TEST_F(RegistryStore, AStoreThatCannotBeReadDoesNotOpen) {
    // A folder stands where the store file belongs, so the store cannot be read as a file.
    std::filesystem::create_directories(platform::RegistryStorePath());
    EXPECT_FALSE(RegistryKey::Open(platform::kDesktopKeyPath));
}

TEST_F(RegistryStore, AHugeStoreDoesNotOpenAndStaysAsItIs) {
    RegistryKey openedBefore = OpenDesktop();
    // 40 << 30 makes the file 42949672960 bytes; the size check afterwards shows that a refused
    // set leaves it as it is.
    std::filesystem::resize_file(platform::RegistryStorePath(), 40ull << 30);
    EXPECT_FALSE(RegistryKey::Open(platform::kDesktopKeyPath));
    EXPECT_FALSE(openedBefore.SetText("Wallpaper", "/w.bmp"));
    EXPECT_EQ(std::filesystem::file_size(platform::RegistryStorePath()), 40ull << 30);
}

TEST_F(RegistryStore, AFileWrittenByHandWithBlankLinesReads) {
    // Blank lines and a last line without a newline are accepted.
    WriteStore("[Control Panel\\Desktop]\n\nTileWallpaper=1\n\nWallpaperStyle=2");
    const RegistryKey key = OpenDesktop();
    EXPECT_EQ(key.QueryText("TileWallpaper"), "1");
    EXPECT_EQ(key.QueryText("WallpaperStyle"), "2");
    EXPECT_EQ(key.QueryText("ScreenSaveTimeOut"), std::nullopt) << "seeds only fill a missing store";
}

}  // namespace
