/*
 * Tests for the sound-choice dialog. The fixture builds a temporary picture folder and a sounds
 * folder, and Open shows the dialog for one name in that picture folder. Choose types a path into
 * the dialog, and each test then clicks Command1 to store, Command3 to play or Command2 to cancel.
 * Results are checked in three places: the keys in the saver's and the wizard's settings files,
 * the shared state.sound list, and the messages shown. DeleteUnloaded has to run between one
 * dialog and the next, so that Loaded finds only the newly opened one.
 */
#include "wizard/pages/conf_sound_dialog.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_file_list.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/media/media_commands.h"
#include "saverlib/forms/file_chooser.h"
#include "saverlib/forms/preview_pane.h"
#include "tests/support/disk_drive.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_sounds.h"
#include "tests/wizard_pages/settings_pages_fixture.h"
#include "wizard/core/sound_list.h"

#include <QLabel>
#include <QTest>
#include <algorithm>
#include <sstream>

namespace {

using wizard::ConfSound;
using wizard::PageImage;

// A picture folder "pics" and a folder of sounds beside the Windows folder.
class SoundDialog : public testsupport::SettingsPagesFixture {
protected:
    SoundDialog() {
        std::filesystem::create_directories(temp.File("pics"));
        testsupport::SavePicture(temp, "pics/beach.jpg", testsupport::FilledPicture(64, 48, 0xFF3366CC), "JPG");
        temp.Write("pics/intro.mpg", "m");
        temp.Write("pics/show.exe", "e");
        testsupport::WriteBytes(temp.File("sounds/surf.wav"), testsupport::WaveFile(testsupport::SquareWaveSamples(200)));
        testsupport::WriteBytes(temp.File("sounds/tune.mid"), testsupport::MidiFile());
        temp.Write("sounds/notes.txt", "n");
    }
    // An empty name opens the dialog with no image, which sets ImageSelected to 0. A picture name
    // leaves it at -1.
    ConfSound& Open(const std::string& name) {
        wizard::ShowSoundDialog(context, PageImage{temp.File("pics"), name});
        ConfSound* dialog = Loaded<ConfSound>();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    std::string Sound(const std::string& name) const { return temp.File("sounds/" + name); }
    // Writing Text1 directly bypasses the file list, so paths the list would never offer, such as
    // missing files, folders or wrong extensions, can be tried.
    static void Choose(ConfSound& dialog, const std::string& path) { dialog.Text1->setText(QString::fromStdString(path)); }
    // A key of the "csound" section in the saver's file and the wizard's, "<none>" where missing.
    std::pair<std::string, std::string> SoundKey(const std::string& key) const {
        // The first value comes from GLOWMAR.INI in the home folder and the second from the
        // wizard's settings file in the Windows folder. Comparing with Both(x) checks that both
        // files hold the same value.
        return {KeyIn(HomeFile("GLOWMAR.INI"), key), KeyIn(wizard::WizardSettingsFile(state.startup.WindowsDir), key)};
    }
    static std::string KeyIn(const std::string& file, const std::string& key) {
        std::istringstream lines(testsupport::ReadBytes(file).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with(key + "=")) continue;
            std::string value = line.substr(key.size() + 1);
            if (value.ends_with('\r')) value.pop_back();
            return value.starts_with(' ') ? value.substr(1) : value;
        }
        return "<none>";
    }
    // The messages shown since the count was taken.
    std::vector<std::string> ShownSince(std::size_t count) const {
        // The count is clamped to the list size, so a stale count yields an empty vector instead
        // of a begin iterator past the end.
        const std::vector<std::string> texts = messages.Texts();
        return {texts.begin() + static_cast<std::ptrdiff_t>(std::min(count, texts.size())), texts.end()};
    }
};

// The folder view lists surf.wav and tune.mid but not notes.txt. OK writes the sound, its loop
// flag (from Check2), an empty AllImageFiles and SOUNDOFF=0 to both files, and adds one list
// entry. Reopening must restore the path, the folder, Option1 and the loop flag.
TEST_F(SoundDialog, OkKeysTheSoundToThePictureItOpenedWithAndReopenedShowsIt) {
    ConfSound& dialog = Open("beach.jpg");
    EXPECT_EQ(dialog.windowTitle(), "Select Sound Files");
    EXPECT_EQ(dialog.FileTypes->Text(), "(*.WAV;*.MID;*.MP3)");
    EXPECT_TRUE(dialog.Frame2->Picture1()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.Check1->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.ImageSelected, -1);
    dialog.Chooser->SetFolder(temp.File("sounds"));
    EXPECT_EQ(dialog.File1->count(), 2);
    dialog.File1->SetListIndex(0);  // surf.wav
    EXPECT_EQ(dialog.Text1->text().toStdString(), Sound("surf.wav"));
    EXPECT_TRUE(dialog.Option1->isEnabled() && dialog.Option1->Value() && dialog.Option2->isEnabled());
    dialog.Check2->SetValue(1);
    QTest::mouseClick(dialog.Command1, Qt::LeftButton);
    EXPECT_TRUE(messages.Texts().empty());
    // A null result here shows that a successful OK unloads the dialog by itself.
    EXPECT_EQ(Loaded<ConfSound>(), nullptr);
    EXPECT_EQ(SoundKey("beach.jpg"), Both(Sound("surf.wav")));
    EXPECT_EQ(SoundKey("Flag1_beach.jpg"), Both("1"));
    EXPECT_EQ(SoundKey("AllImageFiles"), Both(""));
    EXPECT_EQ(SoundKey("SOUNDOFF"), Both("0"));
    ASSERT_EQ(state.sound.SoundCount, 1);
    EXPECT_EQ(state.sound.SoundImageName[0], "beach.jpg");
    EXPECT_EQ(state.sound.SoundFileName[0], "surf.wav");
    EXPECT_EQ(state.sound.SoundLoopFlag[0], 1);
    DeleteUnloaded();

    ConfSound& again = Open("beach.jpg");
    EXPECT_EQ(again.Text1->text().toStdString(), Sound("surf.wav"));
    EXPECT_EQ(again.Chooser->Folder(), temp.File("sounds"));
    EXPECT_TRUE(again.Option1->Value());
    EXPECT_EQ(again.Check2->Value(), 1);
    EXPECT_TRUE(test_support::SaveScreenshot(again, "wizard_conf_sound"));
}

// With no picture, Option1 is disabled and Option2 is preset, so OK stores the sound under
// AllImageFiles with the flag key Flag1_All_Images. Choosing Option3 on the next opening removes
// the all-images key from both files and empties the list.
TEST_F(SoundDialog, WithoutAPictureTheSoundIsForAllImagesAndDeselectTakesItAway) {
    // The leftover entry shows that the all-images save leaves the list alone (the count stays at
    // 1) and that the deselect clears it (the count drops to 0).
    state.sound.SoundCount = 1;
    state.sound.SoundImageName[0] = "beach.jpg";  // left behind by an earlier choice
    ConfSound& dialog = Open("");
    EXPECT_EQ(dialog.ImageSelected, 0);
    EXPECT_TRUE(dialog.Label1->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.Label1->Caption(), "No Image Selected.");
    Choose(dialog, Sound("tune.mid"));
    EXPECT_FALSE(dialog.Option1->isEnabled());
    EXPECT_TRUE(dialog.Option2->Value());
    QTest::mouseClick(dialog.Command1, Qt::LeftButton);
    EXPECT_EQ(SoundKey("AllImageFiles"), Both(Sound("tune.mid")));
    EXPECT_EQ(SoundKey("Flag1_All_Images"), Both("0"));
    EXPECT_EQ(state.sound.AllImagesSound, Sound("tune.mid"));
    EXPECT_EQ(state.sound.AllImagesSoundName, "tune.mid");
    EXPECT_EQ(state.sound.SoundCount, 1);
    DeleteUnloaded();

    ConfSound& again = Open("");
    EXPECT_EQ(again.Text1->text().toStdString(), Sound("tune.mid"));
    again.Option3->SetValue(true);
    QTest::mouseClick(again.Command1, Qt::LeftButton);
    EXPECT_EQ(SoundKey("AllImageFiles"), Both("<none>"));
    // Only the saver's file is checked here; it keeps beach.jpg=0 after the list is emptied.
    EXPECT_EQ(SoundKey("beach.jpg").first, "0") << "the engine plays nothing for an image the list still names";
    EXPECT_EQ(state.sound.AllImagesSound, "");
    EXPECT_EQ(state.sound.SoundCount, 0);
}

// Both the clip and the projector show their file name in Label1 instead of the preview. Only the
// .exe disables Option2 and renames Option1. Each is stored under its own name, so the list ends
// with 2 entries.
TEST_F(SoundDialog, ClipsAndProjectorsShowTheirNameAndAProjectorTakesNoAllImagesChoice) {
    for (const char* name : {"intro.mpg", "show.exe"}) {
        ConfSound& dialog = Open(name);
        EXPECT_TRUE(dialog.Label1->isVisibleTo(&dialog)) << name;
        EXPECT_EQ(dialog.Label1->Caption().toStdString(), name);
        EXPECT_FALSE(dialog.Frame2->Picture1()->isVisibleTo(&dialog));
        Choose(dialog, Sound("surf.wav"));
        const bool projector = std::string(name) == "show.exe";
        EXPECT_EQ(dialog.Option2->isEnabled(), !projector) << name;
        if (projector) {
            EXPECT_EQ(dialog.Option1->text(), "Select this Sound file.");
        }
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        EXPECT_EQ(SoundKey(name), Both(Sound("surf.wav"))) << name;
        DeleteUnloaded();
    }
    EXPECT_EQ(state.sound.SoundCount, 2);
}

TEST_F(SoundDialog, ARefusedChoiceSaysWhyAndWritesNothing) {
    // A folder named with a sound extension passes the extension check but must still be reported
    // as not found.
    std::filesystem::create_directories(temp.File("sounds/folder.wav"));
    // An '=' in a picture name would break the key=value line its keys would be written as.
    temp.Write("pics/a=b.mpg", "x");
    struct Case {
        std::string image;
        std::string sound;
        std::string message;
    };
    const Case cases[] = {
        {"beach.jpg", Sound("gone.wav"), "Can not find Sound file: " + Sound("gone.wav")},
        {"beach.jpg", Sound("folder.wav"), "Can not find Sound file: " + Sound("folder.wav")},
        {"beach.jpg", Sound("notes.txt"), "Only .wav, .mid and .mp3 files can be chosen as sounds: " + Sound("notes.txt")},
        {"", Sound("notes.txt"), "Only .wav, .mid and .mp3 files can be chosen as sounds: " + Sound("notes.txt")},
        {"a=b.mpg", Sound("surf.wav"),
         "The name of " + temp.File("pics/a=b.mpg") + " cannot carry texts or sounds of its own; rename the file first."},
    };
    for (const Case& c : cases) {
        const std::size_t shown = messages.Texts().size();
        ConfSound& dialog = Open(c.image);
        Choose(dialog, c.sound);
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        EXPECT_EQ(ShownSince(shown), std::vector<std::string>{c.message}) << c.sound;
        // Getting the same pointer back shows the dialog was not unloaded, so the test unloads it
        // itself below.
        EXPECT_EQ(Loaded<ConfSound>(), &dialog) << "the dialog stays";
        EXPECT_FALSE(std::filesystem::exists(HomeFile("GLOWMAR.INI"))) << c.sound;
        EXPECT_EQ(state.sound.SoundCount, 0);
        dialog.Unload();
        DeleteUnloaded();
    }
}

// A picture whose keys are another's (a case twin, or "Flag1_" & another's name) shows none of
// the other's sound and cannot take one, so the other's stays as it was.
TEST_F(SoundDialog, APictureWhoseKeysAreAnothersNeitherShowsNorTakesTheirSound) {
    // Storing with the loop flag first makes both beach.jpg and Flag1_beach.jpg keys exist, so the
    // twins below collide with real keys.
    ConfSound& beach = Open("beach.jpg");
    Choose(beach, Sound("surf.wav"));
    beach.Check2->SetValue(1);
    QTest::mouseClick(beach.Command1, Qt::LeftButton);
    ASSERT_EQ(SoundKey("Flag1_beach.jpg"), Both("1"));
    DeleteUnloaded();

    // "Flag1_beach.jpg" equals beach.jpg's flag key, and "Beach.JPG" differs from it only in case.
    // While a twin exists, neither it nor beach.jpg shows a sound or loop flag, and OK on the twin
    // is refused with the rename message. Removing the twin file at the end lets the next pass
    // start with beach.jpg alone.
    for (const std::string other : {"Flag1_beach.jpg", "Beach.JPG"}) {
        SCOPED_TRACE(other);
        testsupport::SavePicture(temp, "pics/" + other, testsupport::FilledPicture(8, 8, 0xFF000000), "JPG");
        for (const std::string& name : {other, std::string("beach.jpg")}) {
            ConfSound& dialog = Open(name);
            EXPECT_TRUE(dialog.Text1->text().isEmpty()) << name;
            EXPECT_EQ(dialog.Check2->Value(), 0) << name;
            dialog.Unload();
            DeleteUnloaded();
        }
        const std::size_t shown = messages.Texts().size();
        ConfSound& dialog = Open(other);
        Choose(dialog, Sound("tune.mid"));
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        EXPECT_EQ(ShownSince(shown), std::vector<std::string>{"The name of " + temp.File("pics/" + other) +
                                                               " cannot carry texts or sounds of its own; rename the file first."});
        dialog.Unload();
        DeleteUnloaded();
        EXPECT_EQ(SoundKey("Flag1_beach.jpg"), Both("1"));
        EXPECT_EQ(SoundKey("beach.jpg"), Both(Sound("surf.wav")));
        std::filesystem::remove(temp.File("pics/" + other));
    }
}

// The list is filled to 200 entries directly. After that, a new image is refused for the limit,
// and p7 may replace its own entry with a surf.wav from another folder. p8 is then refused,
// because p7 now holds a surf.wav from a different folder; this third case depends on the second
// running first.
TEST_F(SoundDialog, TheListHoldsTwoHundredImagesAndOneSoundOfEachBareName) {
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(wizard::AddImageSound(state.sound, "p" + std::to_string(i) + ".mpg", Sound("tune.mid"), 0),
                  wizard::ImageSoundResult::Added);
    testsupport::WriteBytes(temp.File("other/surf.wav"), testsupport::WaveFile(testsupport::SquareWaveSamples(50)));
    struct Case {
        std::string image;
        std::string sound;
        std::string message;  // empty: stored
    };
    const Case cases[] = {
        {"new.mpg", Sound("surf.wav"), "At most 200 images can have their own sound."},
        {"p7.mpg", temp.File("other/surf.wav"), ""},  // replaces p7.mpg's own entry
        {"p8.mpg", Sound("surf.wav"), "Another image has a sound named surf.wav from another folder; the package can hold only one of the two."},
    };
    for (const Case& c : cases) {
        const std::size_t shown = messages.Texts().size();
        temp.Write("pics/" + c.image, "x");
        ConfSound& dialog = Open(c.image);
        Choose(dialog, c.sound);
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        EXPECT_EQ(ShownSince(shown), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message}) << c.image;
        EXPECT_EQ(SoundKey(c.image).first, c.message.empty() ? c.sound : "<none>") << c.image;
        EXPECT_EQ(state.sound.SoundCount, 200);
        // Only a refused OK leaves the dialog loaded; a stored choice unloads it by itself.
        if (Loaded<ConfSound>()) dialog.Unload();
        DeleteUnloaded();
    }
    // The replaced entry ends up at the last index, 199, not at its old index 7, and its folder is
    // kept with a trailing "/".
    EXPECT_EQ(state.sound.SoundImageName[199], "p7.mpg");
    EXPECT_EQ(state.sound.SoundFolder[199], temp.File("other") + "/");
}

// FileAudioOutput captures playback into out.raw at a fast pace. Querying the status of mdev_1
// shows whether the MIDI sound is still open: kMediaOk while it plays, and kMediaAliasNotOpen once
// the next Play or the unload has closed it. Command4 is enabled after a successful Play and
// disabled after a failed one.
TEST_F(SoundDialog, PlayStopsWhatPlaysBeforeTheNextSoundAndSaysWhatFailed) {
    const std::string out = temp.File("out.raw");
    testsupport::FileAudioOutput output(out, testsupport::FileAudioOutput::Pace::Fast);
    ConfSound& dialog = Open("beach.jpg");
    Choose(dialog, Sound("tune.mid"));
    QTest::mouseClick(dialog.Command3, Qt::LeftButton);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_TRUE(dialog.Command4->isEnabled());
    EXPECT_EQ(platform::SendMediaCommand("status mdev_1 mode"), platform::kMediaOk);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return testsupport::HoldsSound(out); }));

    Choose(dialog, Sound("surf.wav"));
    QTest::mouseClick(dialog.Command3, Qt::LeftButton);
    EXPECT_EQ(platform::SendMediaCommand("status mdev_1 mode"), platform::kMediaAliasNotOpen) << "the MIDI sound was closed first";
    EXPECT_TRUE(messages.Texts().empty());

    for (const std::string& bad : {Sound("notes.txt"), Sound("gone.mid")}) {
        const std::size_t shown = messages.Texts().size();
        Choose(dialog, bad);
        QTest::mouseClick(dialog.Command3, Qt::LeftButton);
        EXPECT_EQ(ShownSince(shown),
                  std::vector<std::string>{"Can not play " + bad + "\r" + platform::MediaErrorText(platform::kMediaCannotOpen)});
        EXPECT_FALSE(dialog.Command4->isEnabled());
    }

    Choose(dialog, Sound("tune.mid"));
    QTest::mouseClick(dialog.Command3, Qt::LeftButton);
    // Clicking Cancel unloads the dialog, which closes the MIDI alias without writing any settings
    // file.
    dialog.Command2->click();  // Cancel: the unload stops it
    EXPECT_EQ(platform::SendMediaCommand("status mdev_1 mode"), platform::kMediaAliasNotOpen);
    EXPECT_FALSE(std::filesystem::exists(HomeFile("GLOWMAR.INI")));
}

// The system's output with no sound server, no JACK server started and OpenAL on that server only:
// nothing can be heard, as on a computer without a sound device.
TEST_F(SoundDialog, PlaySaysSoWhenTheComputerHasNoSoundOutput) {
    // An empty system output, together with the variables below, leaves no device to play on. Both
    // the MIDI and the wave sound must then report kMediaNoSoundOutput and leave mdev_1 closed.
    const testsupport::ScopedAudioSink systemOutput("");
    const testsupport::ScopedVariable noServer("PULSE_SERVER", "unix:" + temp.File("no-sound-server"));
    const testsupport::ScopedVariable noJack("JACK_NO_START_SERVER", "1");
    const testsupport::ScopedVariable openAlOnServer("ALSOFT_DRIVERS", "pulse");
    ConfSound& dialog = Open("beach.jpg");
    for (const std::string& sound : {Sound("tune.mid"), Sound("surf.wav")}) {
        const std::size_t shown = messages.Texts().size();
        Choose(dialog, sound);
        QTest::mouseClick(dialog.Command3, Qt::LeftButton);
        EXPECT_EQ(ShownSince(shown), std::vector<std::string>{"Can not play " + sound + "\r" +
                                                              platform::MediaErrorText(platform::kMediaNoSoundOutput)});
        EXPECT_FALSE(dialog.Command4->isEnabled());
        EXPECT_EQ(platform::SendMediaCommand("status mdev_1 mode"), platform::kMediaAliasNotOpen);
    }
}

}  // namespace
