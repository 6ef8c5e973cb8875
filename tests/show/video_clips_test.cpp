/*
 * Checks how the show plays video clips through media commands sent to the alias VidClip. The
 * fixture writes clips into the image folder, starts the show in virtual time and compares the
 * recorded steps, the timers switched on and the colour at the window's centre. Clips play in real
 * time, so RunUntil runs the scheduler while real time passes, up to a real-time limit.
 * DirectScope calls the clip procedures on their own, recording each command sent and counting
 * requests for the next item instead of running the whole show.
 */
#include "platform/desktop/window_handle.h"
#include "platform/media/media_commands.h"
#include "platform/runtime/number_text.h"
#include "saver/show/video_clips.h"
#include "tests/show/show_run_fixture.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/test_clips.h"
#include "tests/support/test_sounds.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::ClipFormat;
using testsupport::NearColour;

// The status query the watch sends over and over; NewSteps drops it so expected step lists do not
// depend on how many polls happened.
constexpr const char* kPoll = "status VidClip mode";

// The show in virtual time with the plain transition, on a folder the test fills with clips and
// pictures. Clips play in real time, so the test waits for them while pumping the show's events.
class VideoClips : public ::testing::Test {
protected:
    // Closing the alias here keeps a clip left open by a failed test from reaching the next test.
    ~VideoClips() override { platform::SendMediaCommand("Close VidClip"); }

    // The clip's path in the image folder.
    std::string Clip(const std::string& name, ClipFormat format, const std::vector<testsupport::ClipPart>& parts,
                     QSize size = {64, 48}, bool withSound = false) {
        const std::string path = run.engine.saver.settings.ImageDir + name;
        // EXPECT rather than ASSERT: a clip that could not be made is reported, but the path is
        // still returned and the test goes on.
        EXPECT_TRUE(testsupport::MakeClip(path, format, parts, size, withSound)) << name;
        return path;
    }

    QRgb CentreOfScreen() const {
        const QImage frame = run.form->Frame();
        // A clip is centred in the window, so its pictures reach this pixel.
        return frame.pixel(frame.width() / 2, frame.height() / 2);
    }

    static bool ClipStopped() {
        std::string mode;
        platform::SendMediaCommand(kPoll, mode, 255);
        // Any other reply, including the error given when no clip is open, counts as not stopped.
        return mode == "stopped";
    }

    // Moves virtual time on by step at a time, while real time passes for the clip, until the
    // condition holds.
    template <typename Condition>
    bool RunUntil(Condition condition, std::chrono::milliseconds step = 0ms) {
        return testsupport::WaitUntil(
            [&] {
                // With the default 0 ms step, only tasks already due run and virtual time does not
                // move.
                run.engine.scheduler.RunFor(step);
                return condition();
            },
            std::chrono::seconds(20));
    }

    // The steps since the last look, without the watch's polls.
    std::vector<std::string> NewSteps() {
        std::vector<std::string> steps;
        std::copy_if(run.steps.begin(), run.steps.end(), std::back_inserter(steps), [](const std::string& step) { return step != kPoll; });
        // Clearing makes the next call return only the steps recorded after this one.
        run.steps.clear();
        return steps;
    }

    testsupport::ShowRun run;
    testsupport::FileAudioOutput output{run.temp.File("out.raw"), testsupport::FileAudioOutput::Pace::Fast};
};

// One row per VideoReversePlay setting: rounds[i] is what the show sends when the clip stops in
// round i, and endsOn[i] the centre colour once the play that follows has ended.
struct AloneCase {
    std::int16_t reversePlay;
    std::vector<std::string> rounds[2];
    QRgb endsOn[2];
};

void PrintTo(const AloneCase& c, std::ostream* out) { *out << "VideoReversePlay " << c.reversePlay; }

class VideoClipAlone : public VideoClips, public ::testing::WithParamInterface<AloneCase> {};

TEST_P(VideoClipAlone, IsPlacedInTheCentreAndRepeatsForwardOrForwardAndBack) {
    const AloneCase& c = GetParam();
    run.engine.saver.settings.VideoReversePlay = c.reversePlay;
    // Eight red frames, then twelve blue ones, with sound: a forward play ends on blue, a reverse
    // play on red.
    const std::string path = Clip("a.avi", ClipFormat::Avi, {{"red", 8}, {"blue", 12}}, {64, 48}, true);
    run.Start();
    show::Form1& form = *run.form;
    ASSERT_TRUE(RunUntil([&] { return NearColour(CentreOfScreen(), testsupport::kRed); })) << "the clip's pictures reach the window";
    EXPECT_TRUE(form.Timers().Timer12.Enabled());
    EXPECT_FALSE(form.Timers().Timer3.Enabled());
    // The centred place of a 64 x 48 clip; a 1024 x 768 window gives 480, 360.
    const int x = (form.width() - 64) / 2, y = (form.height() - 48) / 2;
    // The order the show opens a clip in: load, open, hand over the window, ask for the
    // destination, place it, play it, start the sound.
    const std::vector<std::string> opened{
        "load a.avi",
        "Open " + path + " alias VidClip",
        "Window VidClip handle " + platform::NumberText(static_cast<std::int64_t>(platform::WindowHandle(&form))),
        "Where VidClip destination",
        "Put VidClip destination at " + platform::NumberText(x) + " " + platform::NumberText(y) + "  64  48",
        "Play VidClip ",
        "sound ",
    };
    EXPECT_EQ(NewSteps(), opened);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Each round waits for the current play to end before looking at what the watch did about
        // it.
        ASSERT_TRUE(RunUntil(ClipStopped));
        run.engine.scheduler.RunFor(500ms);  // the watch finds it stopped
        EXPECT_EQ(NewSteps(), c.rounds[round]);
        // VideoDirection is 2 after a reverse play and 1 after a forward one.
        EXPECT_EQ(run.engine.show.VideoDirection, c.rounds[round].back() == "Play VidClip Reverse" ? 2 : 1);
        // Waits for the play started in this round to end, then runs due tasks so the window shows
        // its last frame.
        ASSERT_TRUE(RunUntil(ClipStopped));
        run.engine.scheduler.RunFor(0ms);
        EXPECT_TRUE(NearColour(CentreOfScreen(), c.endsOn[round]));
    }
    EXPECT_TRUE(testsupport::HoldsSound(run.temp.File("out.raw"))) << "the clip's sound goes to the audio output";
}

// With 0 each end seeks to the start and plays forward again; with 1 plays alternate reverse then
// forward, so the first round ends on red.
INSTANTIATE_TEST_SUITE_P(
    ByReversePlay, VideoClipAlone,
    ::testing::Values(AloneCase{0,
                                {{"seek VidClip to start", "Play VidClip "}, {"seek VidClip to start", "Play VidClip "}},
                                {testsupport::kBlue, testsupport::kBlue}},
                      AloneCase{1, {{"Play VidClip Reverse"}, {"Play VidClip "}}, {testsupport::kRed, testsupport::kBlue}}),
    [](const ::testing::TestParamInfo<AloneCase>& info) { return info.param.reversePlay == 1 ? "ForwardAndBack" : "Forward"; });

TEST_F(VideoClips, AClipAmongOtherFilesGivesWayToTheNextItemWhenItEnds) {
    // A single 20-frame green MOV next to a blue BMP, so the folder holds more than one item.
    const std::string path = Clip("a.mov", ClipFormat::Mov, {{"green", 20}});
    testsupport::SavePicture(run.temp, "pics/b.bmp", testsupport::FilledPicture(64, 48, testsupport::kBlue), "BMP");
    run.engine.saver.settings.VideoReversePlay = 1;  // only for a clip alone
    run.Start();
    show::Form1& form = *run.form;
    ASSERT_TRUE(RunUntil([&] { return NearColour(CentreOfScreen(), testsupport::kGreen); }));
    std::vector<std::string> shown = NewSteps();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "load a.mov");
    EXPECT_EQ(shown[1], "Open " + path + " alias VidClip") << "a MOV opens just before it plays";

    // Steps of 500 ms let virtual time move on so the watch can notice the clip's end.
    ASSERT_TRUE(RunUntil([&] { return CentreOfScreen() == testsupport::kBlue; }, 500ms));
    // When the clip gives way it is closed before the picture loads and the picture's
    // in-transition runs.
    const std::vector<std::string> next{"Close VidClip", "load b.bmp", "stop sound", "in 1", "sound "};
    EXPECT_EQ(NewSteps(), next);
    EXPECT_TRUE(form.Timers().Timer3.Enabled());
    EXPECT_FALSE(form.Timers().Timer12.Enabled());
    // The alias is gone once the clip is closed.
    EXPECT_EQ(platform::SendMediaCommand(kPoll), platform::kMediaAliasNotOpen);

    // After the picture's display time the clip comes back, out of the picture's out-transition.
    run.engine.scheduler.RunFor(2s);
    shown = NewSteps();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], "load a.mov");
    // The picture's out-transition follows the load of the clip.
    EXPECT_EQ(shown[1], "out 1");
    EXPECT_FALSE(form.Timers().Timer3.Enabled());
    // The watch's timer does not come on with the load but only after the clip has opened.
    EXPECT_TRUE(RunUntil([&] { return form.Timers().Timer12.Enabled(); })) << "the watch, once the clip has opened";
    EXPECT_TRUE(RunUntil([&] { return NearColour(CentreOfScreen(), testsupport::kGreen); }));
}

TEST_F(VideoClips, EndingTheShowStopsAndClosesThePlayingClip) {
    Clip("a.mpg", ClipFormat::Mpg, {{"red", 100}});
    run.Start();
    show::Form1& form = *run.form;
    ASSERT_TRUE(RunUntil([&] { return NearColour(CentreOfScreen(), testsupport::kRed); }));
    form.EndRun();
    // A short virtual run lets the end of the run finish its steps.
    run.engine.scheduler.RunFor(10ms);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(form.Timers().Timer12.Enabled());
    EXPECT_EQ(platform::SendMediaCommand(kPoll), platform::kMediaAliasNotOpen);
    // No child widget of the window is left once the clip is closed.
    EXPECT_TRUE(form.findChildren<QWidget*>().isEmpty()) << "nothing of the clip is left on the window";
}

// The clip procedures called on their own, with the commands they send recorded.
struct DirectScope {
    // The timers are built on the engine's scheduler but are not the form's. Every member named in
    // scope is declared before it, so each is set up before scope refers to it.
    explicit DirectScope(show::Engine& engine)
        : timers(engine.scheduler),
          scope{.saver = engine.saver,
                .show = engine.show,
                .timers = timers,
                .scheduler = engine.scheduler,
                .RetakePointer = retake,
                .showNextAfterVideo = [this]() -> platform::Task {
                    ++nextItems;
                    co_return;
                },
                .observeCommand = [this](const std::string& command) { sent.push_back(command); }} {}

    // Opens path as the show does, for the window of handle, and waits until it is placed.
    bool Open(testsupport::ShowRun& run, const std::string& path, std::int32_t handle, int width, int height) {
        bool placed = false;
        // The completion callback marks the procedure as finished, placed or not; opened receives
        // whether the clip opened.
        run.engine.scheduler.Spawn(show::OpenVideoClip(scope, path, handle, width, height, opened), [&placed] { placed = true; });
        // Uses WaitUntil's default 10-second limit; each poll runs only the tasks already due.
        return testsupport::WaitUntil([&] {
            run.engine.scheduler.RunFor(0ms);
            return placed;
        });
    }

    show::ShowTimers timers;
    std::int16_t retake = 0;
    bool opened = false;
    int nextItems = 0;
    std::vector<std::string> sent;
    show::VideoClipScope scope;
};

TEST_F(VideoClips, TheWatchDoesNothingOnceTheShowEnds) {
    DirectScope direct(run.engine);
    // A QuitFlag of -1 means the show has ended, so the tick must stop at once.
    run.engine.saver.QuitFlag = -1;
    direct.timers.Timer11.SetEnabled(true);
    // The checks follow Spawn directly, so the tick must do its work before it first waits.
    run.engine.scheduler.Spawn(show::VideoWatchTick(direct.scope));
    EXPECT_FALSE(direct.timers.Timer11.Enabled()) << "the sound loop goes off with the show";
    EXPECT_TRUE(direct.sent.empty());
    EXPECT_EQ(direct.nextItems, 0);
}

TEST_F(VideoClips, OpeningPlacesTheClipCentredOrAtTheCornerWhenItIsLarger) {
    struct Case {
        int windowWidth, windowHeight;
        const char* place;
    };
    // 1024 - 320 = 704 and 768 - 240 = 528 halve to 352, 264; a 200 x 100 window is smaller than
    // the clip, so it goes to 0, 0.
    const Case cases[] = {
        {1024, 768, "Put VidClip destination at  352  264  320  240"},
        {200, 100, "Put VidClip destination at  0  0  320  240"},
    };
    const std::string path = Clip("big.avi", ClipFormat::Avi, {{"red", 2}}, {320, 240});
    QWidget window;
    const auto handle = static_cast<std::int32_t>(platform::WindowHandle(&window));
    DirectScope direct(run.engine);
    for (const Case& c : cases) {
        direct.sent.clear();
        // Reset so each pass shows that opening sets retake to -1 on its own.
        direct.retake = 0;
        ASSERT_TRUE(direct.Open(run, path, handle, c.windowWidth, c.windowHeight));
        // Open, Window, Where, then Put: the fourth command is the placement.
        ASSERT_EQ(direct.sent.size(), 4u);
        EXPECT_EQ(direct.sent[3], c.place);
        EXPECT_EQ(direct.retake, -1);
        platform::SendMediaCommand("Close VidClip");
    }
    // A clip that opens shows no message box.
    EXPECT_TRUE(run.boxes.Texts().empty());
}

// Said once, and the show goes on with the next item, alone in the folder or not: a clip that
// never opened never reports that it stopped.
TEST_F(VideoClips, AClipThatCannotOpenSaysSoOnceAndGivesWayToTheNextItem) {
    // A file with a clip's name that holds plain text, so opening it fails.
    run.temp.Write("pics/broken.avi", "not a clip");
    QWidget window;
    // With two items and with one, the tick asks for the next item exactly once.
    for (const std::int16_t count : {2, 1}) {
        // The count before this pass, so only the boxes shown in this pass are compared.
        const std::size_t said = run.boxes.Texts().size();
        DirectScope direct(run.engine);
        ASSERT_TRUE(direct.Open(run, run.temp.File("pics/broken.avi"), static_cast<std::int32_t>(platform::WindowHandle(&window)),
                                640, 480));
        EXPECT_FALSE(direct.opened);
        const std::vector<std::string> texts = run.boxes.Texts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(said), texts.end()),
                  std::vector<std::string>{platform::MediaErrorText(platform::kMediaCannotOpen)});
        // The last command is the failed open, so nothing was placed.
        EXPECT_EQ(direct.sent.back(), "Open " + run.temp.File("pics/broken.avi") + " alias VidClip") << "nothing placed";

        run.engine.saver.images.ImageCount = count;
        run.engine.scheduler.Spawn(show::VideoWatchTick(direct.scope));
        // Each pass builds a fresh DirectScope, so the count starts at zero each time.
        EXPECT_EQ(direct.nextItems, 1) << count;
    }
}

TEST_F(VideoClips, AKeyWhileAClipPreparesEndsTheShowAtOnce) {
    // Every piece of the clip's sound holds the preparation up for two seconds.
    const testsupport::ScopedAudioSink slow("identity sleep-time=2000000 ! fakesink");
    const std::string path = Clip("a.mpg", ClipFormat::Mpg, {{"red", 50}}, {64, 48}, true);
    run.Start();
    const std::string open = "Open " + path + " alias VidClip";
    // The steps are searched in place and not cleared, so later checks see every step since the
    // start.
    ASSERT_TRUE(RunUntil([&] { return std::find(run.steps.begin(), run.steps.end(), open) != run.steps.end(); }));

    // The show's timers and input go on meanwhile.
    run.engine.scheduler.RunFor(100ms);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(run.form.get(), &key);
    // Two milliseconds are enough for the key to end the show.
    run.engine.scheduler.RunFor(2ms);
    EXPECT_FALSE(run.form->IsLoaded()) << "the show ends as soon as at any other time";
    // No Where command means the key came before the clip was placed.
    EXPECT_EQ(std::find(run.steps.begin(), run.steps.end(), "Where VidClip destination"), run.steps.end())
        << "the clip was still preparing when the key came";
    EXPECT_EQ(platform::SendMediaCommand(kPoll), platform::kMediaAliasNotOpen) << "the end closes the clip";
}

TEST_F(VideoClips, EnlargedClipsPlayFullScreen) {
    DirectScope direct(run.engine);
    run.engine.saver.settings.EnlargeImage = 1;
    // With EnlargeImage 1, FullScreen is added after the direction; an empty direction leaves two
    // blanks before it.
    show::PlayVideoClip(direct.scope, "");
    EXPECT_EQ(direct.retake, -1);
    show::PlayVideoClip(direct.scope, "Reverse");
    const std::vector<std::string> sent{"Play VidClip  FullScreen", "Play VidClip Reverse FullScreen"};
    EXPECT_EQ(direct.sent, sent);
}

// The part keeps its blank ("0 0 320 240" gives "0 " and "0 320 240"); without a blank, a closing
// "!" or "." is split off, but a lone "?" is kept whole.
TEST(SplitFirstWord, TakesTheTextUpToItsFirstBlank) {
    struct Case {
        const char* text;
        const char* part;
        const char* rest;
    };
    const Case cases[] = {
        {"0 0 320 240", "0 ", "0 320 240"}, {"240", "240", ""},        {"", "", ""},
        {"stop!", "stop", "!"},             {"Hi, there", "Hi, ", "there"}, {"?", "?", ""},
        {"end.", "end", "."},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // SplitFirstWord returns the part and leaves the rest in text.
        EXPECT_EQ(show::SplitFirstWord(text), c.part) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

}  // namespace
