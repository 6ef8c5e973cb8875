/*
 * Checks the sound list the wizard keeps per image. AddImageSound, RemoveImageSound and
 * SetAllImagesSound edit parallel slots of image name, sound folder, sound file name and loop
 * flag, with SoundCount slots in use. RebuildSoundList fills the list back from the keys in the
 * wizard's settings file, and ResetImageSounds writes a silent entry for each listed image into
 * the saver's file. The sound path given on adding is split into folder and bare file name, and
 * names are matched without regard to case.
 */
#include "wizard/core/sound_list.h"

#include "platform/files/profile_file.h"
#include "saverlib/text_routines.h"
#include "tests/support/temp_folder.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/wizard_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace wizard;

// Names of the slots in use, in list order; slots past SoundCount are ignored.
std::vector<std::string> Images(const SoundListState& sound) {
    std::vector<std::string> images;
    for (int k = 0; k < sound.SoundCount; ++k) images.push_back(sound.SoundImageName[static_cast<std::size_t>(k)]);
    return images;
}

// a.jpg gets loop flag 0, while b.jpg and c.jpg get 1; c's sound comes from a second folder, /t/.
SoundListState ThreeSounds() {
    SoundListState sound;
    EXPECT_EQ(AddImageSound(sound, "a.jpg", "/s/a.wav", 0), ImageSoundResult::Added);
    EXPECT_EQ(AddImageSound(sound, "b.jpg", "/s/b.mid", 1), ImageSoundResult::Added);
    EXPECT_EQ(AddImageSound(sound, "c.jpg", "/t/c.mp3", 1), ImageSoundResult::Added);
    return sound;
}

TEST(SoundList, RemovingAnEntryMovesTheLaterOnesDownAndMatchesWithoutCase) {
    SoundListState sound = ThreeSounds();
    RemoveImageSound(sound, "B.JPG");
    EXPECT_EQ(Images(sound), (std::vector<std::string>{"a.jpg", "c.jpg"}));
    // c.jpg moved from slot 2 to slot 1 together with its folder, file name and loop flag.
    EXPECT_EQ(sound.SoundFolder[1], "/t/");
    EXPECT_EQ(sound.SoundFileName[1], "c.mp3");
    EXPECT_EQ(sound.SoundLoopFlag[1], 1);
    EXPECT_TRUE(sound.SoundImageName[2].empty()) << "a removed entry leaves no name behind";

    // An image not in the list changes nothing.
    RemoveImageSound(sound, "z.jpg");
    EXPECT_EQ(sound.SoundCount, 2);
}

TEST(SoundList, AnImageChosenAgainMovesToTheEndWithItsNewSound) {
    SoundListState sound = ThreeSounds();
    EXPECT_EQ(AddImageSound(sound, "A.JPG", "/s/new.wav", 1), ImageSoundResult::Added);
    // The old a.jpg entry is removed and the new one appended under the spelling just given.
    EXPECT_EQ(Images(sound), (std::vector<std::string>{"b.jpg", "c.jpg", "A.JPG"}));
    EXPECT_EQ(sound.SoundFileName[2], "new.wav");
}

TEST(SoundList, RefusesA201stImageAndABareNameTakenFromAnotherFolder) {
    SoundListState sound;
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(AddImageSound(sound, "img" + std::to_string(i) + ".jpg", "/s/" + std::to_string(i) + ".wav", 0),
                  ImageSoundResult::Added);
    const SoundListState full = sound;
    // The 201st image is refused and the list left exactly as it was, so 200 is the capacity.
    EXPECT_EQ(AddImageSound(sound, "more.jpg", "/s/more.wav", 0), ImageSoundResult::ListFull);
    EXPECT_EQ(sound.SoundCount, 200);
    EXPECT_EQ(sound.SoundImageName, full.SoundImageName);
    EXPECT_EQ(AddImageSound(sound, "img0.jpg", "/s/again.wav", 0), ImageSoundResult::Added) << "a listed image is replaced";

    SoundListState two = ThreeSounds();
    // A.WAV from /other/ has the same bare name as a.wav already taken from /s/, ignoring case, so
    // d.jpg is refused.
    EXPECT_EQ(AddImageSound(two, "d.jpg", "/other/A.WAV", 0), ImageSoundResult::NameTaken);
    EXPECT_EQ(two.SoundCount, 3);
    EXPECT_EQ(AddImageSound(two, "d.jpg", "/s/a.wav", 0), ImageSoundResult::Added) << "the same file twice packs once";
    SoundListState three = ThreeSounds();
    EXPECT_EQ(AddImageSound(three, "a.jpg", "/other/a.wav", 0), ImageSoundResult::Added) << "its own old sound is no clash";
}

TEST(SoundList, CountsTheBytesOfTheChosenSounds) {
    testsupport::TempFolder temp;
    temp.Write("a.wav", std::string(10, 'a'));
    temp.Write("b.wav", std::string(7, 'b'));
    SoundListState sound;
    ASSERT_EQ(AddImageSound(sound, "a.jpg", temp.File("a.wav"), 0), ImageSoundResult::Added);
    ASSERT_EQ(AddImageSound(sound, "b.jpg", temp.File("b.wav"), 0), ImageSoundResult::Added);
    ASSERT_EQ(AddImageSound(sound, "c.jpg", temp.File("gone.wav"), 0), ImageSoundResult::Added);
    // Sizes of the files that exist are summed: 10 + 7 = 17, with the missing gone.wav adding
    // nothing.
    EXPECT_EQ(TotalSoundBytes(sound), 17);
    // Setting one sound for all images leaves a single slot; the total then counts b.wav's 7
    // bytes, and its bare name becomes AllImagesSoundName.
    SetAllImagesSound(sound, temp.File("b.wav"), 1);
    EXPECT_EQ(TotalSoundBytes(sound), 7);
    EXPECT_EQ(sound.SoundCount, 1);
    EXPECT_EQ(sound.AllImagesSoundName, "b.wav");
}

class StoredSounds : public ::testing::Test {
protected:
    StoredSounds() : windowsDir(saver::GetWindowsDir()), homeDir(temp.File("home/")) {
        std::filesystem::create_directories(windowsDir);
        std::filesystem::create_directories(homeDir);
    }
    void Store(const std::string& key, const std::string& value) {
        // Sound keys are stored in the wizard's file in the Windows folder, under the name
        // pelmora.
        ASSERT_TRUE(WriteSoundEntry(windowsDir, key, value, "pelmora"));
    }

    testsupport::TempFolder temp;
    std::string windowsDir;
    std::string homeDir;
};

// A restart finds the sounds that the dialog shows, for the images of the folder accepted.
TEST_F(StoredSounds, RebuildTakesTheFolderImagesSoundsOrTheAllImagesSound) {
    Store("a.jpg", "/s/a.wav");
    Store("Flag1_a.jpg", " 1");
    Store("elsewhere.jpg", "/s/e.wav");
    Store("c.jpg", "/s/c.mid");
    Store("AllImageFiles", "");
    SoundListState sound;
    sound.SoundOff = 1;
    // b.jpg has no stored sound and elsewhere.jpg is not among the folder's images, so only a.jpg
    // and c.jpg come back. a.jpg loops because of its Flag1_a.jpg key.
    RebuildSoundList(sound, windowsDir, {"a.jpg", "b.jpg", "c.jpg"});
    EXPECT_EQ(Images(sound), (std::vector<std::string>{"a.jpg", "c.jpg"}));
    EXPECT_EQ(sound.SoundFolder[0], "/s/");
    EXPECT_EQ(sound.SoundLoopFlag[0], 1);
    EXPECT_EQ(sound.SoundLoopFlag[1], 0);
    // SoundOff is not among the stored keys and keeps the 1 it had.
    EXPECT_EQ(sound.SoundOff, 1);

    Store("AllImageFiles", "/s/all.wav");
    Store("Flag1_All_Images", " 1");
    // With AllImageFiles now holding a path, the rebuild fills AllImagesSound with it and
    // AllImagesSoundName with its bare name.
    RebuildSoundList(sound, windowsDir, {"a.jpg"});
    EXPECT_EQ(sound.AllImagesSound, "/s/all.wav");
    EXPECT_EQ(sound.AllImagesSoundName, "all.wav");
    EXPECT_EQ(sound.SoundCount, 1);
    EXPECT_EQ(sound.SoundLoopFlag[0], 1);
}

TEST_F(StoredSounds, ResetSilencesEveryImageTheSlotsStillName) {
    SoundListState sound = ThreeSounds();
    SetAllImagesSound(sound, "/s/all.wav", 0);
    ASSERT_TRUE(ResetImageSounds(sound, homeDir));
    const std::string file = KeyFileName(homeDir, kSaverName);
    // Each image the three slots name reads back 0 from the saver's file in the home folder.
    for (const char* image : {"a.jpg", "b.jpg", "c.jpg"}) EXPECT_EQ(platform::ReadProfileString("csound", image, 81, file), "0");
    // A folder that does not exist makes the reset return false.
    EXPECT_FALSE(ResetImageSounds(sound, temp.File("missing/")));
}

}  // namespace
