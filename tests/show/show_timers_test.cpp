// The show window's own timers: the sound loop that restarts a looping tune, and the demo mode
// that runs through every transition type.
#include "platform/media/media_commands.h"
#include "saverlib/sound_playback.h"
#include "tests/show/show_run_fixture.h"
#include "tests/support/engine_run.h"
#include "tests/support/test_sounds.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::WaitUntil;

class SoundLoop : public ::testing::Test, protected testsupport::ShowRun {
protected:
    SoundLoop() {
        engine.saver.sound.SoundFileCount = 1;
        form = std::make_unique<show::Form1>(engine, "/s");  // its Timer11 runs the loop
        temp.Write("windows/glowmar.INI", "[csound]\nA.BMP=a.mid\nB.BMP=b.mid\n");
        for (const char* name : {"a.mid", "b.mid"}) testsupport::WriteBytes(temp.File("pics/") + name, testsupport::MidiFile());
    }
    ~SoundLoop() override { saver::StopSoundFile(engine.saver, -1, 0); }

    // Opens the image's sound and plays it looping, at the pace of playback, so that a tune started
    // again is seen playing for as long as it lasts.
    void PlayLooping(const std::string& image) {
        std::string path;
        saver::PrepareImageSound(engine.saver, image, path);
        saver::PlaySoundFile(engine.saver, path, 1);
    }
    static std::string Status(const char* alias) {
        std::string reply;
        platform::SendMediaCommand(std::string("status ") + alias + " mode", reply, 255);
        return reply;
    }

    const testsupport::ScopedAudioSink output{"fakesink sync=true"};
};

TEST_F(SoundLoop, ALoopingTuneThatEndedPlaysAgainFromTheStartAtTheNextTick) {
    PlayLooping("A.BMP");
    EXPECT_TRUE(form->Timers().Timer11.Enabled());
    ASSERT_TRUE(WaitUntil([] { return Status("mdev_1") == "stopped"; }));

    engine.scheduler.RunFor(999ms);
    EXPECT_EQ(Status("mdev_1"), "stopped") << "not before the tick";
    engine.scheduler.RunFor(1ms);
    EXPECT_EQ(Status("mdev_1"), "playing");
    EXPECT_TRUE(WaitUntil([] { return Status("mdev_1") == "stopped"; })) << "to its end once more";
}

TEST_F(SoundLoop, WhenBothSlotsPlayOnlySlotOneIsWatched) {
    PlayLooping("A.BMP");
    PlayLooping("B.BMP");
    ASSERT_EQ(engine.saver.sound.SoundSlotState, (std::array<std::int16_t, 2>{saver::kSlotPlaying, saver::kSlotPlaying}));
    ASSERT_TRUE(WaitUntil([] { return Status("mdev_1") == "stopped" && Status("mdev_2") == "stopped"; }));

    engine.scheduler.RunFor(1s);
    EXPECT_EQ(Status("mdev_1"), "playing");
    EXPECT_EQ(Status("mdev_2"), "stopped");
}

class DemoMode : public ::testing::Test, protected testsupport::ShowRun {};

TEST_F(DemoMode, RunsTheTypesFrom25DownAndAgainOnAnEmptyFrameWhateverTheSettingSays) {
    engine.saver.settings.UseDemoImgs = -1;
    engine.saver.settings.SeOption = 7;
    Start();
    const auto typesOf = [this](const std::string& direction) {
        std::vector<int> types;
        for (const std::string& step : steps)
            if (step.rfind(direction + " ", 0) == 0) types.push_back(std::stoi(step.substr(direction.size() + 1)));
        return types;
    };
    // The first item and 25 display steps; the transitions that exist take time of their own.
    for (int second = 0; second < 600 && typesOf("in").size() < 26; ++second) engine.scheduler.RunFor(1s);
    const std::vector<int> ins = typesOf("in");
    const std::vector<int> outs = typesOf("out");
    for (const std::string& step : steps) EXPECT_NE(step.rfind("load", 0), 0u) << "no file is shown: " << step;
    std::vector<int> expected;
    for (int type = 25; type >= 1; --type) expected.push_back(type);
    expected.push_back(25);
    EXPECT_EQ(ins, expected);

    // Each step takes out the type brought in before, or one of its variants.
    ASSERT_EQ(outs.size(), 25u);
    for (std::size_t i = 0; i < outs.size(); ++i) {
        const int before = ins[i];
        const bool hasVariant = before == 2 || before == 3 || before == 5 || before == 11 || before == 18;
        if (!hasVariant) {
            EXPECT_EQ(outs[i], before) << i;
        }
    }
    EXPECT_TRUE(form->Pictures().Picture1.Picture().isNull());
    EXPECT_TRUE(boxes.Texts().empty()) << "the image folder, which is empty, is never read";
}

}  // namespace
