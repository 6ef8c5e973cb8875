#include "tests/wizard_pages/sel_dir_page_fixture.h"
#include "wizard/pages/int_update_page.h"

#include <algorithm>

namespace {

using testsupport::SelDirPage;
using wizard::SelDir;

// Sounds shown after a restart come from the wizard settings; Next makes them the sounds the build packs.
// Two pictures given sounds of one name from two folders (set while they lay in two image
// folders) cannot both be packed: Next says which one is left without its sound.
// The user's photo silently loses its sound in the package while its dialog still shows it.
TEST_F(SelDirPage, NextSaysWhichPictureLosesASoundWhoseNameAnotherTook) {
    WriteWizardSettings("[csound]\r\nBeach.bmp=/s1/surf.wav\r\ncliff.bmp=/s2/surf.wav\r\nAllImageFiles=\r\n");
    SelDir& page = Open();
    ClickNext(page);
    ASSERT_NE(Visible<wizard::IntUpdate>(), nullptr);
    std::vector<std::string> listed;
    for (int k = 0; k < state.sound.SoundCount; ++k) listed.push_back(state.sound.SoundImageName[k]);
    ASSERT_EQ(listed, std::vector<std::string>{"Beach.bmp"});
    bool told = false;
    for (const std::string& text : messages.Texts()) told = told || text.find("cliff.bmp") != std::string::npos;
    EXPECT_TRUE(told) << "cliff.bmp's sound is left out of the package without a word";
}

TEST_F(SelDirPage, NextRebuildsTheSoundListFromTheWizardSettingsOfTheFolder) {
    struct Case {
        std::string csound;
        std::vector<std::pair<std::string, std::int16_t>> images;  // entries, by image name
        std::string allImages;
    };
    const Case cases[] = {
        {"Beach.bmp=/s/a.wav\r\nFlag1_Beach.bmp= 1\r\ngone.bmp=/s/b.wav\r\nintro.mpg=/s/c.mid\r\nAllImageFiles=\r\n",
         {{"Beach.bmp", 1}, {"INTRO.MPG", 0}}, ""},
        {"Beach.bmp=/s/a.wav\r\nAllImageFiles=/s/all.wav\r\nFlag1_All_Images= 1\r\n", {}, "/s/all.wav"},
    };
    for (const Case& c : cases) {
        WriteWizardSettings("[csound]\r\n" + c.csound);
        state.sound = wizard::SoundListState{};
        state.sound.SoundCount = 1;
        state.sound.SoundImageName[0] = "cliff.bmp";  // chosen before, and no longer in the file
        SelDir& page = Open();
        ClickNext(page);
        ASSERT_NE(Visible<wizard::IntUpdate>(), nullptr);
        EXPECT_EQ(state.sound.AllImagesSound, c.allImages);
        if (c.allImages.empty()) {
            std::vector<std::pair<std::string, std::int16_t>> entries;
            for (int k = 0; k < state.sound.SoundCount; ++k) entries.emplace_back(state.sound.SoundImageName[k], state.sound.SoundLoopFlag[k]);
            std::sort(entries.begin(), entries.end());
            EXPECT_EQ(entries, c.images) << c.csound;
        } else {
            EXPECT_EQ(state.sound.SoundCount, 1);
            EXPECT_EQ(state.sound.AllImagesSoundName, "all.wav");
            EXPECT_EQ(state.sound.SoundLoopFlag[0], 1);
        }
        Loaded<wizard::IntUpdate>()->Unload();
        DeleteUnloaded();
    }
}

}  // namespace
