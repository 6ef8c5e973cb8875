/*
 * Checks how setup::ReadSetupList turns a setup.lst into a SetupList: its title, engine and engine
 * libraries, the listed files with their target folder and cabinet mark, and the program-group
 * items. The first test reads the list that the fixture's package builds; the others write small
 * lists by hand into a TempFolder. A bad file entry lands in faults, with its key and text. A bad
 * item goes to skippedItems instead of items, so the reader still returns a list when entries are
 * wrong.
 */
#include "tools/setup/setup_list.h"

#include "tests/support/temp_folder.h"
#include "tools/setup/tests/package_fixture.h"

#include <gtest/gtest.h>

namespace setuptest {
namespace {

using setup::TargetFolder;

TEST(SetupList, TheFilledTemplateNamesTheEngineTheGroupAndEveryFile) {
    InstallTarget target;
    const std::optional<setup::SetupList> list = setup::ReadSetupList(target.MakePackage("package") + "/setup.lst");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->faults.empty());
    EXPECT_EQ(list->title, "Test Saver");
    EXPECT_EQ(list->engine->name, "glowmar");
    EXPECT_EQ(list->engineLibraries, "@glowmar.lib");
    std::vector<std::string> files;
    // Each file is flattened to one string, so a single comparison checks its name, cabinet mark
    // and folder together; any folder other than Windows prints as " app".
    for (const setup::ListedFile& file : list->files)
        files.push_back((file.inCabinet ? "@" : "") + file.name + (file.folder == TargetFolder::Windows ? " win" : " app"));
    // The "@" prefix marks a file that comes from a cabinet, and the order is the list's own;
    // chime.wav appears twice, so a repeated name is kept as two entries rather than merged.
    EXPECT_EQ(files, (std::vector<std::string>{"@glowmar win", "@ssicon.xpm win", "GLOWMAR.INI win", "glowmar.lir win",
                                               "bins42.exe win", "readme.txt app", "@vexorin.exe win", "Sunset.JPG app",
                                               "beach.gif app", "chime.wav app", "chime.wav app"}));
    // Index 0 is the saver run with "/s", index 2 is the uninstaller given the saver's title as
    // its one argument, and index 3 is a web address; index 1 is not checked here.
    ASSERT_EQ(list->items.size(), 4u);
    EXPECT_EQ(list->items[0].title, "Test Saver");
    EXPECT_EQ(list->items[0].arguments, std::vector<std::string>{"/s"});
    EXPECT_EQ(list->items[2].title, "Uninstall Test Saver");
    EXPECT_EQ(list->items[2].program->name, "bins42.exe");
    EXPECT_EQ(list->items[2].arguments, std::vector<std::string>{"Test Saver"});
    // The address must come back exactly as listed, with its "&" and "%" left as they are.
    EXPECT_EQ(list->items[3].address, "https://example.org/savers?a=1&b=100%");
    // A web item still carries a start-in folder, here the Windows one.
    EXPECT_EQ(list->items[3].startIn->folder, TargetFolder::Windows);
}

TEST(SetupList, OnlyTheWebSiteItemNamedGoesOnTheDesktop) {
    // DesktopIcon is tried with 1, 2 and 4 against a group of two items; only "2", the web site's
    // number, may set onDesktop, and 4 names no item at all.
    for (const char* number : {"1", "2", "4"}) {
        testsupport::TempFolder temp;
        temp.Write("setup.lst", std::string("[setup]\nTitle=S\nAppToUninstall=S\nEngine=$(WinPath)glowmar\nDesktopIcon=") + number +
                                    "\n[IconGroups]\nGroup0=S\n[S]\nICon1=\"$(WinPath)glowmar /s\"\nTitle1=S\n"
                                    "ICon2=\"https://example.org\"\nTitle2=Site\n");
        const std::optional<setup::SetupList> list = setup::ReadSetupList(temp.File("setup.lst"));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->items.size(), 2u);
        // Even when DesktopIcon names it, the program item stays off the desktop.
        EXPECT_FALSE(list->items[0].onDesktop) << number;
        EXPECT_EQ(list->items[1].onDesktop, std::string(number) == "2") << number;
    }
}

TEST(SetupList, EntriesThatNameNoPlainFileOrFolderAreFaults) {
    testsupport::TempFolder temp;
    // Each file entry is wrong in its own way: File1 holds a comma in its name, File2 climbs out
    // with "../", File3 names an unknown folder macro, File4 is a bare "@", and File5 has too few
    // fields. The items are a shell command reached through the Windows folder, an ftp address and
    // an item with an empty title.
    temp.Write("setup.lst",
               "[setup]\nTitle=S\nAppToUninstall=S\nEngine=$(WinPath)glowmar\n[IconGroups]\nGroup0=S\n"
               "[S]\nICon1=\"$(WinPath)../../bin/sh -c x\"\nTitle1=Shell\nICon2=\"ftp://example.org\"\nTitle2=Site\n"
               "ICon3=\"$(AppPath)run\"\nTitle3=\n"
               "[Setup1 Files]\nFile1=a,b.jpg,$(AppPath),,,01/01/01 00:00:00 PM,100000,\n"
               "File2=../escape,$(AppPath),,,01/01/01 00:00:00 PM,100000,\nFile3=x.jpg,$(Temp),,,d,1,\n"
               "File4=@,$(WinPath),,,d,1,\nFile5=short,$(AppPath)\n");
    const std::optional<setup::SetupList> list = setup::ReadSetupList(temp.File("setup.lst"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->files.size(), 1u);
    // Only File1 survives, and its name keeps its comma, so the reader does not split the entry at
    // its first comma.
    EXPECT_EQ(list->files[0].name, "a,b.jpg") << "a name may hold commas";
    // Most faults quote the entry's key and its whole text; the unknown-folder fault quotes just
    // the folder.
    EXPECT_EQ(list->faults, (std::vector<std::string>{
                                "File2 names no plain file: ../escape,$(AppPath),,,01/01/01 00:00:00 PM,100000,",
                                "File3 names an unknown folder: $(Temp)", "File4 names no plain file: @,$(WinPath),,,d,1,",
                                "File5 is not a file entry: short,$(AppPath)"}));
    EXPECT_TRUE(list->items.empty());
    // Each reason starts with the item's title, or says that it has none, and ends with the
    // command as written.
    EXPECT_EQ(list->skippedItems,
              (std::vector<std::string>{"Shell: neither an installed program nor a web address: $(WinPath)../../bin/sh -c x",
                                        "Site: neither an installed program nor a web address: ftp://example.org",
                                        "an item without a title: $(AppPath)run"}));
}

}  // namespace
}  // namespace setuptest
