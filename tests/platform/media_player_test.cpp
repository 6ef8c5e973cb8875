/*
 * Checks MediaPlayer and WavePlayer against real files in a temp folder, with sound captured into
 * a raw output file either at real-time pace or fast. Play, Stop, SeekToStart and Mode work
 * together: Play at the end of a sound does nothing until SeekToStart, Stop freezes the output,
 * and a later Play writes more. Open must refuse missing, unreadable or mismatched files and
 * unusable sink descriptions. WavePlayer plays once or loops until stopped, and writes nothing for
 * a file it cannot open.
 */
#include "platform/media/media_player.h"
#include "platform/media/wave_player.h"
#include "tests/support/engine_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_sounds.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using testsupport::FileAudioOutput;
using testsupport::FileSize;
using testsupport::WaitUntil;

class MediaPlayerTest : public ::testing::Test {
protected:
    // Returns the path of the file it wrote in the temp folder.
    std::string Write(const std::string& name, const std::string& bytes) const {
        testsupport::WriteBytes(temp.File(name), bytes);
        return temp.File(name);
    }
    std::string Wave(const std::string& name, int milliseconds) const {
        return Write(name, testsupport::WaveFile(testsupport::SquareWaveSamples(milliseconds)));
    }
    // An ASSERT failing inside this helper returns only from the helper, so the calling test goes
    // on to its next check.
    static void PlayToEnd(MediaPlayer& player) {
        player.Play();
        ASSERT_TRUE(WaitUntil([&] { return player.Mode() == MediaMode::Stopped; }));
    }

    testsupport::TempFolder temp;
    // out is declared after temp, because its initializer calls temp.File.
    const std::string out = temp.File("out.raw");
};

TEST_F(MediaPlayerTest, WaveRendersExactlyItsSamplesAndRewinds) {
    // 250 ms of square wave. The output must equal these bytes exactly, with nothing added before
    // or after them.
    const std::string samples = testsupport::SquareWaveSamples(250);
    const std::string path = Write("beep.wav", testsupport::WaveFile(samples));
    FileAudioOutput output(out, FileAudioOutput::Pace::RealTime);
    std::unique_ptr<MediaPlayer> player = MediaPlayer::Open(path, MediaContent::Wave);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->Mode(), MediaMode::Stopped);
    player->Play();
    EXPECT_EQ(player->Mode(), MediaMode::Playing);
    ASSERT_TRUE(WaitUntil([&] { return player->Mode() == MediaMode::Stopped; }));
    EXPECT_TRUE(testsupport::ReadBytes(out) == samples);

    // At its end a sound stays there until it is sent back to the start (which starts the
    // output file afresh).
    player->Play();
    // Mode is still Stopped right after this Play, so a Play at the end starts nothing.
    EXPECT_EQ(player->Mode(), MediaMode::Stopped);
    player->SeekToStart();
    player->Play();
    EXPECT_EQ(player->Mode(), MediaMode::Playing);
    ASSERT_TRUE(WaitUntil([&] { return player->Mode() == MediaMode::Stopped; }));
    EXPECT_TRUE(testsupport::ReadBytes(out) == samples);
}

TEST_F(MediaPlayerTest, MidiIsSynthesisedWithTheSoundFont) {
    const std::string path = Write("tune.mid", testsupport::MidiFile());
    FileAudioOutput output(out, FileAudioOutput::Pace::Fast);
    std::unique_ptr<MediaPlayer> player = MediaPlayer::Open(path, MediaContent::Midi);
    ASSERT_TRUE(player);
    PlayToEnd(*player);
    // Without the sound font the synthesiser finds no instrument and renders silence.
    EXPECT_GT(FileSize(out), 0u);
    EXPECT_TRUE(testsupport::HoldsSound(out));
}

TEST_F(MediaPlayerTest, Mp3IsDecoded) {
    const std::string path = temp.File("song.mp3");
    // EncodeMp3 writes a real mp3 file. Opening it with Any needs no stated type.
    ASSERT_TRUE(testsupport::EncodeMp3(path));
    FileAudioOutput output(out, FileAudioOutput::Pace::Fast);
    std::unique_ptr<MediaPlayer> player = MediaPlayer::Open(path, MediaContent::Any);
    ASSERT_TRUE(player);
    PlayToEnd(*player);
    EXPECT_TRUE(testsupport::HoldsSound(out));
}

TEST_F(MediaPlayerTest, OpensOnlyWhatItCanPlay) {
    FileAudioOutput output(out, FileAudioOutput::Pace::Fast);
    const std::string wave = Wave("beep.wav", 100);
    const std::string midi = Write("tune.mid", testsupport::MidiFile());
    // Refused: a missing file, a folder, text named .mp3, MIDI opened as Wave, and a wave opened
    // as Midi. The MIDI then opens as Any, so its refusal came from the content kind it was given.
    const std::pair<std::string, MediaContent> refused[] = {
        {temp.File("missing.wav"), MediaContent::Any}, {temp.Path(), MediaContent::Any},
        {Write("junk.mp3", "no sound"), MediaContent::Any}, {midi, MediaContent::Wave},
        {wave, MediaContent::Midi},
    };
    for (const auto& [path, content] : refused) EXPECT_FALSE(MediaPlayer::Open(path, content)) << path;
    EXPECT_TRUE(MediaPlayer::Open(midi, MediaContent::Any));
}

TEST_F(MediaPlayerTest, OutputFromAnUnusableSinkDescriptionOpensNothing) {
    const std::string path = Wave("beep.wav", 100);
    // An unknown element, an unknown property, and a link with nothing after it. ScopedAudioSink
    // puts each description in force only for one pass of the loop.
    for (const char* description : {"nosuchelement", "filesink nosuchproperty=1", "fakesink !"}) {
        testsupport::ScopedAudioSink sink(description);
        EXPECT_FALSE(MediaPlayer::Open(path, MediaContent::Wave)) << description;
    }
}

TEST_F(MediaPlayerTest, StopHaltsTheOutputAndPlayGoesOn) {
    // 20 seconds, so the sound cannot end on its own while real-time output is being watched.
    const std::string path = Wave("long.wav", 20000);
    FileAudioOutput output(out, FileAudioOutput::Pace::RealTime);
    std::unique_ptr<MediaPlayer> player = MediaPlayer::Open(path, MediaContent::Wave);
    ASSERT_TRUE(player);
    player->Play();
    EXPECT_EQ(player->Mode(), MediaMode::Playing);
    // Waiting for the first bytes makes sure output had started before Stop.
    ASSERT_TRUE(WaitUntil([&] { return FileSize(out) > 0; }));

    player->Stop();
    EXPECT_EQ(player->Mode(), MediaMode::Stopped);
    const auto stoppedAt = FileSize(out);
    // The file size is unchanged after playback time has passed, so Stop halted the writing. The
    // Play after it must make the file grow past that size again.
    ASSERT_TRUE(testsupport::LetPlaybackTimePass(temp.Path()));
    EXPECT_EQ(FileSize(out), stoppedAt);

    player->Play();
    EXPECT_EQ(player->Mode(), MediaMode::Playing);
    EXPECT_TRUE(WaitUntil([&] { return FileSize(out) > stoppedAt; }));
}

TEST_F(MediaPlayerTest, WavePlayerPlaysOnceOrLoopsUntilStopped) {
    const std::string samples = testsupport::SquareWaveSamples(200);
    const std::string path = Write("beep.wav", testsupport::WaveFile(samples));
    WavePlayer wave;
    {
        FileAudioOutput output(temp.File("once.raw"), FileAudioOutput::Pace::Fast);
        ASSERT_EQ(wave.Play(path, MediaRepeat::Once), platform::kMediaOk);
        ASSERT_TRUE(WaitUntil([&] { return !wave.IsPlaying(); }));
        EXPECT_EQ(testsupport::ReadBytes(temp.File("once.raw")), samples);
    }
    FileAudioOutput output(out, FileAudioOutput::Pace::RealTime);
    ASSERT_EQ(wave.Play(path, MediaRepeat::Loop), platform::kMediaOk);
    // More than three times the sample bytes means the sound went round over three times and is
    // still playing.
    ASSERT_TRUE(WaitUntil([&] { return FileSize(out) > 3 * samples.size(); }));
    EXPECT_TRUE(wave.IsPlaying());

    wave.Stop();
    EXPECT_FALSE(wave.IsPlaying());
    const auto stoppedAt = FileSize(out);
    ASSERT_TRUE(testsupport::LetPlaybackTimePass(temp.Path()));
    EXPECT_EQ(FileSize(out), stoppedAt);
}

TEST_F(MediaPlayerTest, WavePlayerStaysSilentForOtherFiles) {
    // MIDI bytes under a .wav name: the name alone does not make it playable.
    const std::string notWave = Write("tune.wav", testsupport::MidiFile());
    FileAudioOutput output(out, FileAudioOutput::Pace::Fast);
    WavePlayer wave;
    EXPECT_EQ(wave.Play(notWave, MediaRepeat::Once), platform::kMediaCannotOpen);
    EXPECT_EQ(wave.Play(temp.File("missing.wav"), MediaRepeat::Loop), platform::kMediaCannotOpen);
    EXPECT_FALSE(wave.IsPlaying());
    // No output file at all means nothing reached the audio output.
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
