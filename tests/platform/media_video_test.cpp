/*
 * Tests video playback: parsing of the window, where, put and play-option commands, and
 * MediaPlayer drawing a red-then-blue clip onto a real 200 x 100 Qt window. Pixels are read from
 * grabs of the window, with Qt events pumped while waiting, and any pixel the clip leaves alone
 * reads exactly black. The tests cover forward and reverse play, pictures hidden until play,
 * full-screen scaling, a clip's sound, and reverse on a sound-only file. They also cover commands
 * that name a window by handle and background opens that report once they settle.
 */
#include "platform/desktop/window_handle.h"
#include "platform/media/media_commands.h"
#include "platform/media/media_player.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_clips.h"
#include "tests/support/test_sounds.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using namespace platform;
using testsupport::ClipFormat;
using testsupport::NearColour;

constexpr QRgb kBlack = 0xFF000000;

// One row: the text and the verb, direction, view, window handle and destination rectangle the
// parser must return.
struct VideoParseCase {
    const char* text;
    MediaVerb verb;
    MediaDirection direction;
    MediaView view;
    std::uint32_t handle;
    QRect destination;
};

TEST(MediaVideoParse, TheClipCommandsTheShowSends) {
    // Short names keep each row of the table on one line.
    constexpr auto F = MediaDirection::Forward, R = MediaDirection::Reverse;
    constexpr auto W = MediaView::Window, S = MediaView::FullScreen;
    // Extra spaces are ignored, and Reverse and FullScreen come in either order. A handle of -5
    // wraps to 0xFFFFFFFB in 32 bits. A destination is x, y, width and height, and a negative x or
    // a zero width is accepted.
    const VideoParseCase cases[] = {
        {"Window VidClip handle  12345", MediaVerb::Window, F, W, 12345, {}},
        {"Window VidClip handle -5", MediaVerb::Window, F, W, 0xFFFFFFFBu, {}},
        {"Where VidClip destination", MediaVerb::WhereDestination, F, W, 0, {}},
        {"Put VidClip destination at  352  264  320  240", MediaVerb::PutDestination, F, W, 0, {352, 264, 320, 240}},
        {"Put VidClip destination at -4  0  0  7", MediaVerb::PutDestination, F, W, 0, {-4, 0, 0, 7}},
        {"Play VidClip ", MediaVerb::Play, F, W, 0, {}},
        {"Play VidClip Reverse", MediaVerb::Play, R, W, 0, {}},
        {"Play VidClip  FullScreen", MediaVerb::Play, F, S, 0, {}},
        {"Play VidClip Reverse FullScreen", MediaVerb::Play, R, S, 0, {}},
        {"play vidclip fullscreen reverse", MediaVerb::Play, R, S, 0, {}},
    };
    for (const VideoParseCase& c : cases) {
        const ParsedMediaCommand parsed = ParseMediaCommand(c.text);
        ASSERT_EQ(parsed.error, kMediaOk) << c.text;
        EXPECT_EQ(parsed.command.verb, c.verb) << c.text;
        EXPECT_EQ(parsed.command.alias, "vidclip") << c.text;
        EXPECT_EQ(parsed.command.direction, c.direction) << c.text;
        EXPECT_EQ(parsed.command.view, c.view) << c.text;
        EXPECT_EQ(parsed.command.windowHandle, c.handle) << c.text;
        EXPECT_EQ(parsed.command.destination, c.destination) << c.text;
    }
    // Play options inside an open's file name stay part of the file.
    const ParsedMediaCommand open = ParseMediaCommand("Open /v/Play VidClip Reverse FullScreen.avi alias VidClip");
    EXPECT_EQ(open.command.verb, MediaVerb::Open);
    EXPECT_EQ(open.command.file, "/v/Play VidClip Reverse FullScreen.avi");
}

TEST(MediaVideoParse, RefusesOtherWordsAndNumbers) {
    // Refused: repeated or unknown play options, and a missing or non-integer handle. Also refused
    // are handles past 32 bits either way (4294967296 is 2^32, -2147483649 is one below the int32
    // minimum) and wrong keywords. So are destination lists of the wrong length or out of order, a
    // negative width, and a height past the int32 maximum.
    for (const char* text : {"play v reverse reverse", "play v fullscreen fullscreen", "play v backwards", "play v from 0",
                             "window v", "window v handle", "window v handle x1", "window v handle 1.5", "window v handle 4294967296",
                             "window v handle -2147483649", "window v hwnd 5", "where v", "where v source",
                             "put v destination", "put v destination at 1 2 3", "put v destination at 1 2 -3 4",
                             "put v destination at 1 2 3 4 5", "put v destination 1 2 3 4", "put v source at 1 2 3 4",
                             "put v destination at 1 2 3 2147483648"})
        EXPECT_EQ(ParseMediaCommand(text).error, kMediaBadArguments) << text;
}

// A clip played into a window of 200 x 100 pixels, looked at as the screen shows it.
class MediaVideoTest : public ::testing::Test {
protected:
    MediaVideoTest() {
        // The window fills its own black background, so every pixel the clip does not cover reads
        // exactly kBlack. show lets grab render it.
        window.setAutoFillBackground(true);
        QPalette black = window.palette();
        black.setColor(QPalette::Window, Qt::black);
        window.setPalette(black);
        window.resize(200, 100);
        window.show();
    }

    // Red pictures, then blue ones.
    std::string RedThenBlue(ClipFormat format, bool withSound = false) const {
        // The name carries the format's extension. EXPECT rather than ASSERT, because this helper
        // returns a value.
        const std::string path = temp.File(std::string("clip") + testsupport::ClipExtension(format));
        EXPECT_TRUE(testsupport::MakeClip(path, format, {{"red", 8}, {"blue", 12}}, {64, 48}, withSound)) << path;
        return path;
    }

    // grab renders the whole widget, including whatever video has been drawn on it.
    QRgb Pixel(int x, int y) { return window.grab().toImage().pixel(x, y); }

    // Pumps the window's events while the condition waits.
    template <typename Condition>
    static bool PumpUntil(Condition condition) {
        return testsupport::WaitUntil([&] {
            QCoreApplication::processEvents();
            return condition();
        });
    }
    static bool WaitForEnd(MediaPlayer& player) {
        const bool ended = PumpUntil([&] { return player.Mode() == MediaMode::Stopped; });
        QCoreApplication::processEvents();  // the last frame
        return ended;
    }
    static bool PlayToEnd(MediaPlayer& player, MediaDirection direction, MediaView view = MediaView::Window) {
        player.Play(direction, view);
        return WaitForEnd(player);
    }

    testsupport::TempFolder temp;
    testsupport::FileAudioOutput output{temp.File("out.raw"), testsupport::FileAudioOutput::Pace::Fast};
    QWidget window;
};

TEST_F(MediaVideoTest, PicturesReachTheirPlaceOnTheWindowForwardAndBackward) {
    // MPEG system streams take a backward seek, but play only part of the clip backward (nothing
    // of a short one) and then go wrong forward, so they play forward from the start instead.
    const std::pair<ClipFormat, QRgb> cases[] = {
        {ClipFormat::Avi, testsupport::kRed}, {ClipFormat::Mov, testsupport::kRed}, {ClipFormat::Mpg, testsupport::kBlue}};
    // afterReverse is the colour expected after a reverse play: red, the first picture, for avi
    // and mov, and blue for mpg, which plays forward instead.
    for (const auto& [format, afterReverse] : cases) {
        SCOPED_TRACE(testsupport::ClipExtension(format));
        std::unique_ptr<MediaPlayer> player = MediaPlayer::Open(RedThenBlue(format), MediaContent::Any);
        ASSERT_TRUE(player);
        ASSERT_TRUE(player->HasVideo());
        // Before any window or destination is set, the destination is the origin at the clip's
        // size.
        EXPECT_EQ(player->VideoDestination(), QRect(0, 0, 64, 48)) << "at first the corner at the clip's own size";
        player->SetVideoWindow(&window);
        // The destination's centre is (100 + 64/2, 40 + 48/2) = (132, 64), the pixel read below.
        player->SetVideoDestination({100, 40, 64, 48});

        ASSERT_TRUE(PlayToEnd(*player, MediaDirection::Forward));
        EXPECT_TRUE(NearColour(Pixel(132, 64), testsupport::kBlue)) << "forward ends on the last picture";
        // (50, 64) lies left of the destination and stays the window's black.
        EXPECT_EQ(Pixel(50, 64), kBlack) << "the window around the destination is its own";
        player->Play(MediaDirection::Forward);
        EXPECT_EQ(player->Mode(), MediaMode::Stopped) << "at its end a clip stays there";

        // From the end, a reverse play starts at once.
        player->Play(MediaDirection::Reverse);
        EXPECT_EQ(player->Mode(), MediaMode::Playing) << "it plays again, one way or the other";
        ASSERT_TRUE(WaitForEnd(*player));
        EXPECT_TRUE(NearColour(Pixel(132, 64), afterReverse)) << "backward ends on the first picture";
        ASSERT_TRUE(PlayToEnd(*player, MediaDirection::Forward));
        EXPECT_TRUE(NearColour(Pixel(132, 64), testsupport::kBlue)) << "forward again from the start";
    }
}

TEST_F(MediaVideoTest, ThePicturesStayHiddenOnTheWindowUntilTheClipPlays) {
    std::unique_ptr<MediaPlayer> player = MediaPlayer::Open(RedThenBlue(ClipFormat::Avi), MediaContent::Any);
    ASSERT_TRUE(player);
    player->SetVideoWindow(&window);
    player->SetVideoDestination({100, 40, 64, 48});
    // Opened (its first picture ready) and placed: the window still shows what it showed.
    ASSERT_EQ(player->VideoDestination(), QRect(100, 40, 64, 48));
    QCoreApplication::processEvents();
    // The destination's centre is still black before play.
    EXPECT_EQ(Pixel(132, 64), kBlack);
    EXPECT_EQ(Pixel(5, 5), kBlack) << "nothing at the corner either";
    ASSERT_TRUE(PlayToEnd(*player, MediaDirection::Forward));
    EXPECT_TRUE(NearColour(Pixel(132, 64), testsupport::kBlue));
}

TEST_F(MediaVideoTest, FullScreenCoversTheWindowWithTheShapeKept) {
    std::unique_ptr<MediaPlayer> player = MediaPlayer::Open(RedThenBlue(ClipFormat::Avi), MediaContent::Any);
    ASSERT_TRUE(player);
    player->SetVideoWindow(&window);
    player->SetVideoDestination({0, 0, 10, 10});
    ASSERT_TRUE(PlayToEnd(*player, MediaDirection::Forward, MediaView::FullScreen));
    // 64 x 48 scaled into 200 x 100 is 133 x 100, centred.
    EXPECT_TRUE(NearColour(Pixel(40, 5), testsupport::kBlue));
    EXPECT_TRUE(NearColour(Pixel(160, 95), testsupport::kBlue));
    EXPECT_EQ(Pixel(30, 50), kBlack);
    EXPECT_EQ(Pixel(170, 50), kBlack);
}

TEST_F(MediaVideoTest, TheClipsSoundGoesToTheAudioOutput) {
    // The mpg clip is made with a sound track for this test.
    std::unique_ptr<MediaPlayer> player = MediaPlayer::Open(RedThenBlue(ClipFormat::Mpg, true), MediaContent::Any);
    ASSERT_TRUE(player);
    ASSERT_TRUE(PlayToEnd(*player, MediaDirection::Forward));
    EXPECT_TRUE(testsupport::HoldsSound(temp.File("out.raw")));
}

TEST_F(MediaVideoTest, AFormatThatCannotPlayBackwardPlaysForwardFromTheStart) {
    const std::string samples = testsupport::SquareWaveSamples(150);
    const std::string path = temp.File("beep.wav");
    testsupport::WriteBytes(path, testsupport::WaveFile(samples));
    std::unique_ptr<MediaPlayer> player = MediaPlayer::Open(path, MediaContent::Any);
    ASSERT_TRUE(player);
    // A wave has no pictures, and a reverse play of it must still succeed.
    EXPECT_FALSE(player->HasVideo());
    ASSERT_TRUE(PlayToEnd(*player, MediaDirection::Forward));
    ASSERT_TRUE(PlayToEnd(*player, MediaDirection::Reverse));
    // After both plays the output holds the samples once, forward, and not a reversed copy.
    EXPECT_EQ(testsupport::ReadBytes(temp.File("out.raw")), samples) << "the samples again, in their own order";
}

TEST_F(MediaVideoTest, CommandsPlaceTheClipOnTheWindowTheyName) {
    MediaDevices devices;
    std::string reply;
    ASSERT_EQ(devices.Send("Open " + RedThenBlue(ClipFormat::Mov) + " alias VidClip", reply), kMediaOk);
    // Before a window is named, the destination is the clip's own size at the origin, as "x y
    // width height".
    EXPECT_EQ(devices.Send("Where VidClip destination", reply), kMediaOk);
    EXPECT_EQ(reply, "0 0 64 48");
    EXPECT_EQ(devices.Send("Window VidClip handle 0", reply), kMediaNoWindow);
    // WindowHandle gives the number the command takes for this window, while handle 0 answers
    // kMediaNoWindow.
    EXPECT_EQ(devices.Send("Window VidClip handle " + std::to_string(WindowHandle(&window)), reply), kMediaOk);
    EXPECT_EQ(devices.Send("Put VidClip destination at  20  10  64  48", reply), kMediaOk);
    EXPECT_EQ(devices.Send("Where VidClip destination", reply), kMediaOk);
    EXPECT_EQ(reply, "20 10 64 48");
    EXPECT_EQ(devices.Send("Play VidClip ", reply), kMediaOk);
    // With the destination at (20, 10), the centre is (52, 34), and the first picture is red.
    EXPECT_TRUE(PumpUntil([&] { return NearColour(Pixel(52, 34), testsupport::kRed); }));
    EXPECT_EQ(devices.Send("Close VidClip", reply), kMediaOk);
    QCoreApplication::processEvents();
    EXPECT_EQ(Pixel(52, 34), kBlack) << "a closed clip leaves nothing on the window";

    const std::string wave = temp.File("beep.wav");
    testsupport::WriteBytes(wave, testsupport::WaveFile(testsupport::SquareWaveSamples(100)));
    ASSERT_EQ(devices.Send("open " + wave + " alias snd", reply), kMediaOk);
    // A sound-only alias answers every picture command with kMediaNoPicture and leaves the reply
    // empty.
    for (const char* command : {"window snd handle 1", "where snd destination", "put snd destination at 0 0 1 1"})
        EXPECT_EQ(devices.Send(command, reply), kMediaNoPicture) << command;
    EXPECT_EQ(reply, "");
    EXPECT_EQ(devices.Send("close snd", reply), kMediaOk);
}

TEST_F(MediaVideoTest, AnOpenInTheBackgroundAnswersAtOnceAndTellsWhenItHasSettled) {
    MediaDevices devices;
    std::string reply;
    const std::string broken = temp.File("broken.mov");
    // A file of 64 equal bytes, which cannot open as a clip.
    testsupport::WriteBytes(broken, std::string(64, '\7'));
    struct Case {
        std::string file;
        MediaError settled;
        const char* where;
    };
    // A clip that settles opens with its own destination. The broken file settles with
    // kMediaCannotOpen and leaves no alias behind.
    const Case cases[] = {{RedThenBlue(ClipFormat::Mpg), kMediaOk, "0 0 64 48"}, {broken, kMediaCannotOpen, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<MediaError> told;
        // The call answers kMediaOk at once. A second open of the same alias, made while the first
        // is still settling, gets kMediaAliasInUse.
        ASSERT_EQ(devices.OpenInBackground("Open " + c.file + " alias VidClip", [&](MediaError error) { told.push_back(error); }),
                  kMediaOk);
        EXPECT_EQ(devices.OpenInBackground("Open " + c.file + " alias VidClip", [](MediaError) {}), kMediaAliasInUse);
        ASSERT_TRUE(PumpUntil([&] { return !told.empty(); }));
        // One more round of events shows the callback does not fire a second time.
        QCoreApplication::processEvents();
        EXPECT_EQ(told, std::vector<MediaError>{c.settled}) << "told once";
        const MediaError where = devices.Send("Where VidClip destination", reply);
        EXPECT_EQ(where, c.settled == kMediaOk ? kMediaOk : kMediaAliasNotOpen);
        EXPECT_EQ(reply, c.where);
        // Closed in both cases so the next row can open the alias again. The result is ignored
        // because the broken file's alias is not open.
        devices.Send("Close VidClip", reply);
    }
    // OpenInBackground takes only open commands, and anything else is kMediaBadArguments.
    EXPECT_EQ(devices.OpenInBackground("play VidClip", [](MediaError) {}), kMediaBadArguments);
}

}  // namespace
