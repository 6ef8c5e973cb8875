/*
 * Checks which image names can serve as keys in the settings files. FitsSettingsKey judges one
 * name. NamesUnfitForKeys returns, in input order, each name that is unfit alone or that would
 * share a key with another name for the given KeyUse.
 */
#include "wizard/core/settings_key_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace wizard;
using ::testing::ElementsAre;

TEST(SettingsKeyNames, NamesASettingsFileWouldReadBackAsSomethingElse) {
    struct Case {
        const char* name;
        bool fits;
    };
    // By these cases, an '=' anywhere, a '[', ']' or ';' at the start, control characters
    // including DEL, and a leading or trailing space make a name unfit. The same brackets or
    // semicolon later on, and non-ASCII bytes, do not.
    for (const Case& c : {Case{"photo.jpg", true}, Case{"my pic;1.jpg", true}, Case{"\xC3\xA9t\xC3\xA9.jpg", true},
                          Case{"Plage [2].jpg", true}, Case{"x].jpg", true},
                          Case{"a=b.jpg", false}, Case{"[x].jpg", false}, Case{"]x.jpg", false}, Case{";x.jpg", false},
                          Case{"tab\t.jpg", false}, Case{"bell\a.jpg", false}, Case{"del\x7F.jpg", false},
                          Case{" lead.jpg", false}, Case{"trail.jpg ", false}})
        EXPECT_EQ(FitsSettingsKey(c.name), c.fits) << c.name;
}

TEST(SettingsKeyNames, NamesEqualButForCaseAreAllUnfitAndOrderIsKept) {
    for (const KeyUse use : {KeyUse::Texts, KeyUse::All})
        EXPECT_THAT(NamesUnfitForKeys({"b=1.gif", "Sun.JPG", "moon.jpg", "sun.jpg", "SUN.jpg", "\xC3\x89.jpg", "\xC3\xA9.jpg"}, use),
                    ElementsAre("b=1.gif", "Sun.JPG", "sun.jpg", "SUN.jpg"))
            << "case folds for ASCII letters alone, as the settings files match keys";
}

// Only the sound keys clash: the texts' keys of both names differ.
TEST(SettingsKeyNames, ANameThatIsAnothersLoopFlagKeyIsUnfitWithItForSoundsAlone) {
    const std::vector<std::string> names = {"beach.jpg", "FLAG1_Beach.JPG", "flag1_sea.jpg", "Flag1_Flag1_x.gif", "Flag1_x.gif", "x.gif"};
    // flag1_sea.jpg stays fit because no sea.jpg is listed, while the chain Flag1_Flag1_x.gif,
    // Flag1_x.gif, x.gif marks all three.
    EXPECT_THAT(NamesUnfitForKeys(names, KeyUse::All),
                ElementsAre("beach.jpg", "FLAG1_Beach.JPG", "Flag1_Flag1_x.gif", "Flag1_x.gif", "x.gif"));
    EXPECT_THAT(NamesUnfitForKeys(names, KeyUse::Texts), ElementsAre());
}

}  // namespace
