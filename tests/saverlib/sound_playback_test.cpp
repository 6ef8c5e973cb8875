/*
 * Tests how image sounds are found, loaded, played and stopped. PrepareImageSound looks up an
 * image's sound in the [csound] section of the settings file and loads it. LoadSound opens a MIDI
 * or MP3 file into one of two media slots, whose aliases the tests query as "mdev_1" and "mdev_2",
 * while wave files skip the slots. PlaySoundFile starts a sound and StopSoundFile closes it, with
 * a loop flag of 1 switching the loop timer on. The fixture records each timer switch and sends
 * audio to a file through FileAudioOutput, and DisplaySteps replays the display order: prepare,
 * stop, play.
 */
#include "saverlib/sound_playback.h"

#include "platform/media/media_commands.h"
#include "saverlib/sound_sections.h"
#include "saverlib/text_routines.h"
#include "tests/support/engine_run.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_sounds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace saver;
using testsupport::FileAudioOutput;
using testsupport::FileSize;
using testsupport::WaitUntil;

class SoundPlayback : public ::testing::Test {
protected:
    // A SoundFileCount of 1 marks the project as having sounds, which play and stop need. The
    // timer callback only records each switch so the tests can check them.
    SoundPlayback() {
        context.settings.WindowsDir = GetWindowsDir();
        context.settings.AppName = "glowmar";
        context.settings.ImageDir = temp.File("pics") + "/";
        context.sound.SoundFileCount = 1;
        context.sound.EnableTimer11 = [this](bool enabled) { timer11.push_back(enabled); };
    }
    // Stops with (-1, 0), the same call that frees the slots even when the project has no sounds,
    // so no media device stays open into the next test.
    ~SoundPlayback() override { StopSoundFile(context, -1, 0); }

    std::string Picture(const std::string& name) const { return context.settings.ImageDir + name; }
    std::string Midi(const std::string& name) const {
        testsupport::WriteBytes(Picture(name), testsupport::MidiFile());
        return Picture(name);
    }
    // The wave holds a square tone lasting the given number of milliseconds.
    std::string Wave(const std::string& name, int milliseconds) const {
        testsupport::WriteBytes(Picture(name), testsupport::WaveFile(testsupport::SquareWaveSamples(milliseconds)));
        return Picture(name);
    }
    // Replaces the whole settings file, so each test sees only its own sound keys.
    void WriteSounds(const std::string& keys) const { temp.Write("windows/GLOWMAR.INI", "[csound]\n" + keys); }
    std::string Prepare(const std::string& image) {
        std::string path;
        PrepareImageSound(context, image, path);
        return path;
    }
    // Asks the media device for the alias's mode, with a reply of at most 255 characters. Any
    // error reads as "not open".
    static std::string Status(const char* alias) {
        std::string reply;
        const platform::MediaError error = platform::SendMediaCommand(std::string("status ") + alias + " mode", reply, 255);
        return error == platform::kMediaOk ? reply : "not open";
    }
    const std::array<std::int16_t, 2>& Slots() const { return context.sound.SoundSlotState; }

    testsupport::TempFolder temp;
    testsupport::MessageBoxRecorder messages;
    const std::string out = temp.File("out.raw");
    SaverContext context;
    std::vector<bool> timer11;
};

// Preparing opens slot 0 without playing it. Playing marks the slot and sets SoundPlaying to -1,
// and a loop flag of 0 leaves the timer alone. Stopping with (0, -1) frees the slot, closes the
// alias and resets SoundPlaying to 0.
TEST_F(SoundPlayback, MidiSoundOfAnImageOpensPlaysAndStops) {
    Midi("tune.mid");
    WriteSounds("A.JPG=tune.mid\n");
    FileAudioOutput output(out, FileAudioOutput::Pace::Fast);

    const std::string path = Prepare("A.JPG");
    EXPECT_EQ(path, Picture("tune.mid"));
    EXPECT_EQ(Slots(), (std::array<std::int16_t, 2>{kSlotOpened, kSlotFree}));
    EXPECT_EQ(Status("mdev_1"), "stopped");

    PlaySoundFile(context, path, 0);
    EXPECT_EQ(Slots()[0], kSlotPlaying);
    EXPECT_EQ(context.sound.SoundPlaying, -1);
    EXPECT_TRUE(WaitUntil([&] { return testsupport::HoldsSound(out); }));
    EXPECT_TRUE(timer11.empty());

    StopSoundFile(context, 0, -1);
    EXPECT_EQ(Slots(), (std::array<std::int16_t, 2>{kSlotFree, kSlotFree}));
    EXPECT_EQ(context.sound.SoundPlaying, 0);
    EXPECT_EQ(Status("mdev_1"), "not open");
    EXPECT_TRUE(messages.Texts().empty());
}

// "AllImageFiles" applies to any image, and "Flag1_All_Images" with a leading space still reads as
// 1. Real-time pace lets the song actually reach its end.
TEST_F(SoundPlayback, LoopingMp3SwitchesTheLoopTimer) {
    ASSERT_TRUE(testsupport::EncodeMp3(Picture("song.mp3")));
    WriteSounds("AllImageFiles=song.mp3\nFlag1_All_Images= 1\n");
    FileAudioOutput output(out, FileAudioOutput::Pace::RealTime);

    const std::string path = Prepare("X.JPG");
    EXPECT_EQ(path, Picture("song.mp3"));
    std::int16_t flag = 0;
    ReadSoundFlag(context, context.settings.WindowsDir, "X.JPG", flag);
    ASSERT_EQ(flag, 1);
    PlaySoundFile(context, path, flag);
    EXPECT_EQ(timer11, std::vector<bool>{true});
    EXPECT_EQ(Status("mdev_1"), "playing");
    EXPECT_TRUE(WaitUntil([&] { return testsupport::HoldsSound(out); }));

    // What the loop timer does when it finds the sound stopped at its end.
    ASSERT_TRUE(WaitUntil([] { return Status("mdev_1") == "stopped"; }));
    // These two commands stand in for the loop timer's restart, which the test runs by hand.
    platform::SendMediaCommand("seek mdev_1 to start");
    platform::SendMediaCommand("play mdev_1");
    EXPECT_EQ(Status("mdev_1"), "playing");

    // Stopping switches the loop timer back off.
    StopSoundFile(context, 0, -1);
    EXPECT_EQ(timer11, (std::vector<bool>{true, false}));
    EXPECT_EQ(Slots()[0], kSlotFree);
}

// A 20-second wave takes no slot. A loop flag of 1 leaves the timer untouched, and once stopped
// the output file stops growing. The stop still reports the timer off once.
TEST_F(SoundPlayback, WaveSoundUsesTheWavePlayerUntilStopped) {
    const std::string path = Wave("long.wav", 20000);
    WriteSounds("A.JPG=long.wav\nFlag1_A.JPG= 1\n");
    FileAudioOutput output(out, FileAudioOutput::Pace::RealTime);

    EXPECT_EQ(Prepare("A.JPG"), path);
    EXPECT_EQ(Slots(), (std::array<std::int16_t, 2>{kSlotFree, kSlotFree}));
    PlaySoundFile(context, path, 1);  // the wave player loops by itself
    EXPECT_TRUE(timer11.empty());
    EXPECT_EQ(context.sound.SoundPlaying, -1);
    ASSERT_TRUE(WaitUntil([&] { return FileSize(out) > 0; }));

    StopSoundFile(context, 0, -1);
    const auto stoppedAt = FileSize(out);
    ASSERT_TRUE(testsupport::LetPlaybackTimePass(temp.Path()));
    EXPECT_EQ(FileSize(out), stoppedAt);
    EXPECT_EQ(timer11, std::vector<bool>{false});
}

// The kind comes from the last three characters, with case ignored: MID and Mp3 take slots. Any
// other ending goes to the wave player.
TEST_F(SoundPlayback, KindComesFromTheLastThreeCharacters) {
    Midi("a.MID");
    ASSERT_TRUE(testsupport::EncodeMp3(Picture("b.Mp3")));
    Wave("c.WAV", 100);
    ASSERT_TRUE(testsupport::EncodeMp3(Picture("d.wma")));
    {
        // An inner output for the two slot loads, closed before the wave player's output opens.
        FileAudioOutput output(temp.File("devices.raw"), FileAudioOutput::Pace::Fast);
        LoadSound(context, Picture("a.MID"));
        LoadSound(context, Picture("b.Mp3"));
        EXPECT_EQ(Slots(), (std::array<std::int16_t, 2>{kSlotOpened, kSlotOpened}));
        StopSoundFile(context, -1, 0);
    }

    // Wave player files take no slot; one that is no wave file stays silent.
    FileAudioOutput output(out, FileAudioOutput::Pace::Fast);
    LoadSound(context, Picture("c.WAV"));
    LoadSound(context, Picture("d.wma"));
    EXPECT_EQ(Slots(), (std::array<std::int16_t, 2>{kSlotFree, kSlotFree}));
    // The .wma file holds MP3 data, so the wave player plays nothing, yet SoundPlaying still turns
    // -1 and no message appears.
    PlaySoundFile(context, Picture("d.wma"), 0);
    EXPECT_EQ(context.sound.SoundPlaying, -1);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(SoundPlayback, SoundOffOrNoProjectSoundsPlayNothing) {
    const std::string wave = Wave("beep.wav", 100);
    Midi("tune.mid");
    WriteSounds("A.JPG=tune.mid\n");
    FileAudioOutput output(out, FileAudioOutput::Pace::Fast);

    // With sound off, preparing leaves the path as it was, and nothing is loaded or played.
    context.sound.SoundOff = 1;
    std::string path = "kept";
    PrepareImageSound(context, "A.JPG", path);
    EXPECT_EQ(path, "kept");
    LoadSound(context, Picture("tune.mid"));
    PlaySoundFile(context, wave, 0);
    EXPECT_EQ(Slots(), (std::array<std::int16_t, 2>{kSlotFree, kSlotFree}));
    EXPECT_EQ(context.sound.SoundPlaying, 0);

    context.sound.SoundOff = 0;
    // With no project sounds, playing does nothing, even for an empty path.
    context.sound.SoundFileCount = 0;
    PlaySoundFile(context, wave, 0);
    PlaySoundFile(context, "", 0);
    EXPECT_EQ(context.sound.SoundPlaying, 0);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(SoundPlayback, ShowStopsOnlyWhileASoundWasStarted) {
    Midi("tune.mid");
    FileAudioOutput output(out, FileAudioOutput::Pace::Fast);
    LoadSound(context, Picture("tune.mid"));
    PlaySoundFile(context, Picture("tune.mid"), 0);

    // With SoundFileCount 0, the show's stop (0, -1) leaves the playing slot alone.
    context.sound.SoundFileCount = 0;
    StopSoundFile(context, 0, -1);
    EXPECT_EQ(Slots()[0], kSlotPlaying);
    EXPECT_EQ(context.sound.SoundPlaying, -1);

    // The settings dialog's chooser stops whatever the project holds.
    StopSoundFile(context, -1, 0);
    EXPECT_EQ(Slots()[0], kSlotFree);
    EXPECT_EQ(Status("mdev_1"), "not open");
    EXPECT_TRUE(timer11.empty());
}

// A third load finds both slots taken, shows a message and leaves mdev_2 as it was.
TEST_F(SoundPlayback, TwoSlotsAtMost) {
    for (const char* name : {"a.mid", "b.mid", "c.mid"}) Midi(name);
    FileAudioOutput output(out, FileAudioOutput::Pace::Fast);
    LoadSound(context, Picture("a.mid"));
    LoadSound(context, Picture("b.mid"));
    LoadSound(context, Picture("c.mid"));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Internal Error; Can not load " + Picture("c.mid")});
    EXPECT_EQ(Status("mdev_2"), "stopped");

    PlaySoundFile(context, Picture("a.mid"), 0);
    PlaySoundFile(context, Picture("b.mid"), 0);
    EXPECT_EQ(Slots(), (std::array<std::int16_t, 2>{kSlotPlaying, kSlotPlaying}));

    // A third play finds no opened slot; a looping one still switches the timer on.
    PlaySoundFile(context, Picture("c.mid"), 1);
    EXPECT_EQ(messages.Texts().back(), "Internal Error; Can not play" + Picture("c.mid"));
    EXPECT_EQ(context.sound.SoundPlaying, -1);
    EXPECT_EQ(timer11, std::vector<bool>{true});

    // The show's end closes both.
    StopSoundFile(context, -1, -1);
    // (-1, -1) closes both slots.
    EXPECT_EQ(Slots(), (std::array<std::int16_t, 2>{kSlotFree, kSlotFree}));
    EXPECT_EQ(Status("mdev_1"), "not open");
    EXPECT_EQ(Status("mdev_2"), "not open");
}

// Missing and broken files are loaded three times each, more than the two slots could hold. Since
// no slot is taken, no "Can not load" message appears either.
TEST_F(SoundPlayback, SoundsThatCannotOpenTakeNoSlot) {
    testsupport::WriteBytes(Picture("broken.mid"), "not a tune");
    FileAudioOutput output(out, FileAudioOutput::Pace::Fast);
    for (int i = 0; i < 3; ++i) {
        LoadSound(context, Picture("missing.mid"));
        LoadSound(context, Picture("broken.mid"));
    }
    EXPECT_EQ(Slots(), (std::array<std::int16_t, 2>{kSlotFree, kSlotFree}));
    PlaySoundFile(context, Picture("missing.mid"), 0);
    EXPECT_EQ(context.sound.SoundPlaying, 0);
    EXPECT_TRUE(messages.Texts().empty());
}

// The display step reads the next image's sound, stops the old one, shows the image and plays.
class DisplaySteps : public SoundPlayback {
protected:
    // The old sound is stopped only after the next one is prepared, so for a moment both may hold
    // slots.
    void Step(const std::string& image) {
        const std::string path = Prepare(image);
        StopSoundFile(context, 0, -1);
        PlaySoundFile(context, path, 0);
    }
};

// Each step, including the return to A, must leave exactly one slot playing.
TEST_F(DisplaySteps, EachImagePlaysItsOwnSound) {
    WriteSounds("A.JPG=a.mid\nB.JPG=b.mid\nC.JPG=c.mid\n");
    for (const char* name : {"a.mid", "b.mid", "c.mid"}) Midi(name);
    FileAudioOutput output(out, FileAudioOutput::Pace::Fast);
    for (const char* image : {"A.JPG", "B.JPG", "C.JPG", "A.JPG"}) {
        Step(image);
        int playing = 0;
        for (std::int16_t slot : Slots()) playing += slot == kSlotPlaying;
        EXPECT_EQ(playing, 1) << image;
    }
    EXPECT_TRUE(messages.Texts().empty());
}

// With no project sounds, five steps over three sounds must never produce a "Can not load" message
// or any audio.
TEST_F(DisplaySteps, UnplayedSoundsNeverFillTheSlots) {
    WriteSounds("A.JPG=a.mid\nB.JPG=b.mid\nC.JPG=c.mid\n");
    for (const char* name : {"a.mid", "b.mid", "c.mid"}) Midi(name);
    context.sound.SoundFileCount = 0;
    FileAudioOutput output(out, FileAudioOutput::Pace::Fast);
    for (const char* image : {"A.JPG", "B.JPG", "C.JPG", "A.JPG", "B.JPG"}) Step(image);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_FALSE(testsupport::HoldsSound(out));
}

}  // namespace
