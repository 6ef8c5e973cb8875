/*
 * Exercises the media command parser and the device set that runs its commands. The parser tests
 * show that verbs and aliases match in any case, with the alias lowercased. The file path is kept
 * as written, even when quoted or holding command words. Type words map to a content kind, and
 * text outside the grammar gives unknown-command or bad-arguments. The device tests open real MIDI
 * and wave files from a temp folder, with sound sent to a file output. They check alias lifetimes,
 * failed opens and cutting a reply to a buffer size.
 */
#include "platform/media/media_commands.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_sounds.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace platform;

// One row: the text, plus the verb, lowercased alias, file and content kind the parser must
// return.
struct ParseCase {
    const char* text;
    MediaVerb verb;
    const char* alias;
    const char* file;
    MediaContent content;
};

TEST(MediaCommandParse, CommandsTheSystemSends) {
    // "type sequencer" gives Midi and "waveaudio" gives Wave, while "mpegvideo" or no type gives
    // Any. "VidClip" comes back as "vidclip", and the quoted path loses its quotes but keeps its
    // space.
    const ParseCase cases[] = {
        {"open /s/a.mid type sequencer alias mdev_1", MediaVerb::Open, "mdev_1", "/s/a.mid", MediaContent::Midi},
        {"open /s/b.mp3 alias mdev_2", MediaVerb::Open, "mdev_2", "/s/b.mp3", MediaContent::Any},
        {"Open /v/c.avi alias VidClip", MediaVerb::Open, "vidclip", "/v/c.avi", MediaContent::Any},
        {"open /s/w.wav TYPE WaveAudio alias snd", MediaVerb::Open, "snd", "/s/w.wav", MediaContent::Wave},
        {"open /v/m.mpg type mpegvideo alias v", MediaVerb::Open, "v", "/v/m.mpg", MediaContent::Any},
        {"open \"/my sounds/a b.mid\" type sequencer alias mdev_1", MediaVerb::Open, "mdev_1", "/my sounds/a b.mid",
         MediaContent::Midi},
        {"play mdev_1", MediaVerb::Play, "mdev_1", "", MediaContent::Any},
        {"PLAY MDEV_2 ", MediaVerb::Play, "mdev_2", "", MediaContent::Any},
        {"stop mdev_2", MediaVerb::Stop, "mdev_2", "", MediaContent::Any},
        {"close mdev_1", MediaVerb::Close, "mdev_1", "", MediaContent::Any},
        {"Close VidClip", MediaVerb::Close, "vidclip", "", MediaContent::Any},
        {"status mdev_1 mode", MediaVerb::StatusMode, "mdev_1", "", MediaContent::Any},
        {"seek mdev_2 to start", MediaVerb::SeekToStart, "mdev_2", "", MediaContent::Any},
    };
    for (const ParseCase& c : cases) {
        const ParsedMediaCommand parsed = ParseMediaCommand(c.text);
        // An ASSERT here stops the comparison of fields that a failed parse leaves unset.
        ASSERT_EQ(parsed.error, kMediaOk) << c.text;
        EXPECT_EQ(parsed.command.verb, c.verb) << c.text;
        EXPECT_EQ(parsed.command.alias, c.alias) << c.text;
        EXPECT_EQ(parsed.command.file, c.file) << c.text;
        EXPECT_EQ(parsed.command.content, c.content) << c.text;
    }
}

TEST(MediaCommandParse, FileNameNeverChangesTheCommand) {
    // Each name holds alias, play, close or type words, or quotes, and only the trailing mdev_1
    // may become the alias. The whole name, quotes included, must come back as the file.
    const std::pair<const char*, const char*> cases[] = {
        {"/my sounds/alias play.mp3", "open /my sounds/alias play.mp3 alias mdev_1"},
        {"/x/play mdev_2 alias.mid", "open /x/play mdev_2 alias.mid type sequencer alias mdev_1"},
        {"/x/close mdev_1 \"q\".mid", "open /x/close mdev_1 \"q\".mid type sequencer alias mdev_1"},
        {"/x/type sequencer.mp3", "open /x/type sequencer.mp3 alias mdev_1"},
        {"/x/a alias mdev_2", "open \"/x/a alias mdev_2\" alias mdev_1"},
    };
    for (const auto& [file, text] : cases) {
        const ParsedMediaCommand parsed = ParseMediaCommand(text);
        ASSERT_EQ(parsed.error, kMediaOk) << text;
        EXPECT_EQ(parsed.command.verb, MediaVerb::Open) << text;
        EXPECT_EQ(parsed.command.alias, "mdev_1") << text;
        EXPECT_EQ(parsed.command.file, file) << text;
    }
}

TEST(MediaCommandParse, RefusesWhatTheSystemDoesNotSend) {
    // An unknown verb, or a verb that is not the first word, gives kMediaUnknownCommand. A known
    // verb with missing, extra or unsupported words gives kMediaBadArguments, for example no
    // alias, an empty quoted file, "type midi", "from 0", "to end" or "position".
    const std::pair<const char*, MediaError> cases[] = {
        {"", kMediaUnknownCommand},
        {"pause mdev_1", kMediaUnknownCommand},
        {"openx /a.mid alias a", kMediaUnknownCommand},
        {"/a.mid play mdev_1", kMediaUnknownCommand},
        {"open /a.mid", kMediaBadArguments},
        {"open /a.mid alias", kMediaBadArguments},
        {"open alias mdev_1", kMediaBadArguments},
        {"open \"\" alias mdev_1", kMediaBadArguments},
        {"open /a.mid type midi alias mdev_1", kMediaBadArguments},
        {"play", kMediaBadArguments},
        {"play mdev_1 from 0", kMediaBadArguments},
        {"status mdev_1", kMediaBadArguments},
        {"status mdev_1 position", kMediaBadArguments},
        {"seek mdev_1 to end", kMediaBadArguments},
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(ParseMediaCommand(text).error, error) << text;
}

TEST(MediaCommandParse, EveryErrorHasItsOwnText) {
    // Equal texts collapse in the set, so nine entries for nine codes, one of them the unlisted
    // value 999, shows that each code has a text of its own.
    std::set<std::string> texts;
    for (MediaError error : {kMediaOk, kMediaUnknownCommand, kMediaBadArguments, kMediaAliasNotOpen, kMediaAliasInUse,
                             kMediaCannotOpen, kMediaNoWindow, kMediaNoPicture, MediaError{999}})
        texts.insert(MediaErrorText(error));
    EXPECT_EQ(texts.size(), 9u);
    EXPECT_FALSE(texts.contains(""));
}

// temp is declared before output, so it is built before output's initializer calls temp.File, and
// it is destroyed after output. Sound from playback goes to out.raw at Fast pace.
class MediaDevicesTest : public ::testing::Test {
protected:
    std::string Midi(const std::string& name) const {
        const std::string path = temp.File(name);
        testsupport::WriteBytes(path, testsupport::MidiFile());
        return path;
    }
    // Each call overwrites reply with the answer to this command.
    MediaError Send(const std::string& command) { return devices.Send(command, reply); }

    testsupport::TempFolder temp;
    testsupport::FileAudioOutput output{temp.File("out.raw"), testsupport::FileAudioOutput::Pace::Fast};
    MediaDevices devices;
    std::string reply;
};

TEST_F(MediaDevicesTest, NameHoldingCommandWordsOpensThatFileUnderItsAlias) {
    // The file name holds "alias mdev_2 play". Only mdev_1 opens, as shown by mdev_2 answering not
    // open with an empty reply.
    const std::string path = Midi("a alias mdev_2 play.mid");
    ASSERT_EQ(Send("open " + path + " type sequencer alias mdev_1"), kMediaOk);
    EXPECT_EQ(Send("status mdev_1 mode"), kMediaOk);
    EXPECT_EQ(reply, "stopped");
    EXPECT_EQ(Send("status mdev_2 mode"), kMediaAliasNotOpen);
    EXPECT_EQ(reply, "");
}

TEST_F(MediaDevicesTest, AliasesOpenOnceAndCloseForGood) {
    const std::string path = Midi("tune.mid");
    // Aliases match without case: "tune" clashes with the open "Tune", and "TUNE" closes it.
    ASSERT_EQ(Send("open " + path + " type sequencer alias Tune"), kMediaOk);
    EXPECT_EQ(Send("open " + path + " type sequencer alias tune"), kMediaAliasInUse);
    EXPECT_EQ(Send("close TUNE"), kMediaOk);
    // After a close, every verb on the alias answers not open, and the last line shows the alias
    // can then be opened again.
    for (const char* command : {"play tune", "stop tune", "close tune", "status tune mode", "seek tune to start"})
        EXPECT_EQ(Send(command), kMediaAliasNotOpen) << command;
    EXPECT_EQ(Send("open " + path + " type sequencer alias tune"), kMediaOk);
}

TEST_F(MediaDevicesTest, FilesTheDeviceCannotPlayDoNotOpen) {
    const std::string wave = temp.File("beep.wav");
    testsupport::WriteBytes(wave, testsupport::WaveFile(testsupport::SquareWaveSamples(100)));
    const std::string junk = temp.File("junk.mp3");
    testsupport::WriteBytes(junk, "not a sound at all");
    // A missing file, a wave opened as sequencer, a MIDI file opened as waveaudio and plain text
    // named .mp3 all fail with kMediaCannotOpen. The same wave then opens under its right type.
    const std::string cases[] = {
        "open " + temp.File("missing.mid") + " type sequencer alias a",
        "open " + wave + " type sequencer alias a",
        "open " + Midi("tune.mid") + " type waveaudio alias a",
        "open " + junk + " alias a",
    };
    for (const std::string& command : cases) EXPECT_EQ(Send(command), kMediaCannotOpen) << command;
    EXPECT_EQ(Send("open " + wave + " type waveaudio alias a"), kMediaOk);
}

TEST_F(MediaDevicesTest, ProgramDevicesCutTheReplyToTheBuffer) {
    // SendMediaCommand takes no device set, so this alias is closed at the end of the test.
    ASSERT_EQ(SendMediaCommand("open " + Midi("tune.mid") + " type sequencer alias cut"), kMediaOk);
    std::string cut;
    // A size of five leaves "stop", the first four characters of "stopped", one fewer than the
    // size. A size of zero leaves an empty reply.
    EXPECT_EQ(SendMediaCommand("status cut mode", cut, 5), kMediaOk);
    EXPECT_EQ(cut, "stop");
    EXPECT_EQ(SendMediaCommand("status cut mode", cut, 0), kMediaOk);
    EXPECT_EQ(cut, "");
    EXPECT_EQ(SendMediaCommand("close cut"), kMediaOk);
}

}  // namespace
