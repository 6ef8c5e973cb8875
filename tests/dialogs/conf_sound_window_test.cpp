/*
 * Tests of the sound-choosing window. Each test opens the window through the dialogs' state with
 * the fixture's context, drives its controls as a user would, and checks what OK writes into the
 * [csound] section of the settings file and which message boxes were recorded. The fixture puts
 * three sound files and a text file in a sounds folder, and a short wave file named beep.wav in
 * the image folder, so keys that hold a bare file name resolve against that folder. Tests that
 * open the window more than once call DeleteUnloaded between openings, so the closed window is
 * gone before the next Show.
 */
#include "saver/dialogs/conf_sound_window.h"

#include "platform/files/drives.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_dir_list.h"
#include "platform/forms/form_drive_list.h"
#include "platform/forms/form_file_list.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "tests/dialogs/chooser_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_sounds.h"

#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using dialogs::ConfSound;

// A saver with a folder of sounds beside its image folder; messages are recorded.
class ConfSoundWindow : public testsupport::ChooserFixture {
protected:
    ConfSoundWindow() {
        // The four files are empty; only the first two should match the window's single filter,
        // with b.mid showing the match ignores case, while c.mp3 and notes.txt are there to be
        // left out of the list.
        for (const char* name : {"a.WAV", "b.mid", "c.mp3", "notes.txt"}) temp.Write(std::string("sounds/") + name, "");
        // Unlike the files in the sounds folder, beep.wav holds real audio of 100 square-wave
        // samples, so Play has something to send to the output.
        testsupport::WriteBytes(temp.File("pics/beep.wav"), testsupport::WaveFile(testsupport::SquareWaveSamples(100)));
    }
    ConfSound& Open() {
        // Show is expected to create and display the window; the test then works on it by
        // reference.
        ConfSound* window = state.confSound.Show(context);
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Replaces the whole settings file, so each load starts from exactly these keys; every key
    // passed in must end with a newline.
    void WriteSounds(const std::string& keys) const { temp.Write("windows/GLOWMAR.INI", "[csound]\n" + keys); }
    // Reads the file list row by row in display order, so comparing the result also checks the
    // order of the rows.
    static std::vector<QString> Listed(const ConfSound& window) {
        std::vector<QString> names;
        for (int i = 0; i < window.File1->count(); ++i) names.push_back(window.File1->item(i)->text());
        return names;
    }
    // The expected state after a sound is picked while no image is chosen: the per-image choice
    // Option1 is disabled, while the all-images choice, Option3, Check2 and the Play button are
    // enabled, with Option2 selected.
    static bool OnlyOption2Usable(const ConfSound& window) {
        return !window.Option1->isEnabled() && window.Option2->isEnabled() && window.Option3->isEnabled() &&
               window.Option2->Value() && window.Check2->isEnabled() && window.Command3->isEnabled();
    }
};

TEST_F(ConfSoundWindow, OpensWithoutAnImageAndKeysAChosenSoundToAllImages) {
    ConfSound& window = Open();
    EXPECT_EQ(window.windowTitle(), "Select Sound Files");
    EXPECT_TRUE(window.Label1->isVisible());
    EXPECT_EQ(window.Label1->text(), "No Image file selected.");
    EXPECT_TRUE(window.Option1->Value());
    // Before any file is picked, none of the choice or play controls can be used.
    for (const QWidget* control : {static_cast<QWidget*>(window.Option1), static_cast<QWidget*>(window.Option2),
                                   static_cast<QWidget*>(window.Option3), static_cast<QWidget*>(window.Check2),
                                   static_cast<QWidget*>(window.Command3), static_cast<QWidget*>(window.Command4)})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(window.Check1->isVisible());
    EXPECT_EQ(window.FileTypes->ListCount(), 1);
    EXPECT_EQ(window.FileTypes->ListIndex(), 0);
    EXPECT_EQ(window.FileTypes->Text(), "(*.WAV;*.MID)");

    // Changing the folder list's path is expected to carry over to the file list, which then shows
    // only the two sound files.
    ASSERT_TRUE(window.Dir1->SetPath(temp.File("sounds")));
    EXPECT_EQ(window.File1->Path(), temp.File("sounds"));
    EXPECT_EQ(Listed(window), (std::vector<QString>{"a.WAV", "b.mid"}));
    PickFile(*window.File1, "a.WAV");
    EXPECT_EQ(window.Text1->text().toStdString(), temp.File("sounds/a.WAV"));
    EXPECT_TRUE(OnlyOption2Usable(window));

    window.Check2->SetValue(1);
    // OK is expected to close the window, so the state's slot reads null afterwards.
    QTest::mouseClick(window.Command1, Qt::LeftButton);
    EXPECT_EQ(state.confSound.Get(), nullptr);
    // Written numbers carry a leading blank, and the picked file is stored as its full path.
    EXPECT_EQ(Settings(), "[csound]\nSOUNDOFF= 0\nAllImageFiles=" + temp.File("sounds/a.WAV") + "\nFlag1_All_Images= 1\n");
    EXPECT_TRUE(messages.Texts().empty());
}

// Two stored layouts are tried. In the first, AllImageFiles is flagged on. In the second, only a
// Dummy key is flagged and AllImageFiles is flagged off. Both show the bare beep.wav as its full
// path in the image folder. In the second, OK updates the existing flag in place and appends the
// new AllImageFiles key at the end.
TEST_F(ConfSoundWindow, LoadShowsTheStoredSoundAndOkKeysItToAllImages) {
    const std::string beep = saver.settings.ImageDir + "beep.wav";
    struct Case {
        std::string keys;
        bool allImages;  // Option2 selected after the load, else Option1
        std::string written;
    };
    const Case cases[] = {
        {"AllImageFiles=beep.wav\nFlag1_All_Images=1\nFlag1_Dummy=0\n", true,
         "AllImageFiles=" + beep + "\nFlag1_All_Images= 1\nFlag1_Dummy=0\nSOUNDOFF= 0\n"},
        {"Dummy=beep.wav\nFlag1_Dummy=1\nFlag1_All_Images=0\n", false,
         "Dummy=beep.wav\nFlag1_Dummy=1\nFlag1_All_Images= 1\nSOUNDOFF= 0\nAllImageFiles=" + beep + "\n"}};
    for (const Case& c : cases) {
        WriteSounds(c.keys);
        ConfSound& window = Open();
        EXPECT_EQ(window.Text1->text().toStdString(), beep) << c.keys;
        EXPECT_EQ(window.Dir1->Path(), temp.File("pics"));
        EXPECT_EQ(window.File1->Path(), temp.File("pics"));
        EXPECT_EQ(window.Drive1->Drive(), platform::DriveOfPath(temp.File("pics")));
        EXPECT_EQ(window.Option2->Value(), c.allImages) << c.keys;
        EXPECT_EQ(window.Option1->Value(), !c.allImages) << c.keys;
        EXPECT_EQ(window.Check2->Value(), 1) << c.keys;
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        EXPECT_EQ(Settings(), "[csound]\n" + c.written) << c.keys;
        // Destroys the closed window so the next pass opens a new one.
        DeleteUnloaded();
    }
    EXPECT_TRUE(messages.Texts().empty());
}

// Deselecting with Check1 set turns sound off, in memory as well as in the file. AllImageFiles is
// emptied, and its flag set to 0, only when that key was stored; a Dummy key is left as it was.
TEST_F(ConfSoundWindow, DeselectEmptiesTheSoundOfAllImagesOnlyWhenThereIsOne) {
    for (const bool allImages : {true, false}) {
        WriteSounds(allImages ? "AllImageFiles=beep.wav\n" : "Dummy=beep.wav\n");
        ConfSound& window = Open();
        window.Option3->SetValue(true);
        window.Check1->SetValue(1);
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        EXPECT_EQ(Settings(), allImages ? "[csound]\nAllImageFiles=\nSOUNDOFF= 1\nFlag1_All_Images= 0\n"
                                        : "[csound]\nDummy=beep.wav\nSOUNDOFF= 1\n");
        EXPECT_EQ(saver.sound.SoundOff, 1);
        DeleteUnloaded();
    }
}

// With no sound chosen, OK writes only the on/off key.
TEST_F(ConfSoundWindow, OkWithoutASoundWritesOnlySoundOff) {
    ConfSound& window = Open();
    EXPECT_TRUE(window.Text1->text().isEmpty());
    QTest::mouseClick(window.Command1, Qt::LeftButton);
    EXPECT_EQ(Settings(), "[csound]\nSOUNDOFF= 0\n");
}

// The stored sound is in a folder that does not exist. This is expected to give one message and to
// stop the load before any control is filled: the controls keep their defaults, and Check1 stays 0
// even though SoundOff is 1 in memory.
TEST_F(ConfSoundWindow, SoundInAFolderThatIsGoneEndsTheLoad) {
    const std::string gone = temp.File("gone/x.wav");
    WriteSounds("AllImageFiles=" + gone + "\nFlag1_All_Images=1\n");
    saver.sound.SoundOff = 1;
    ConfSound& window = Open();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Can not find Sound file: " + gone});
    EXPECT_TRUE(window.Text1->text().isEmpty());
    EXPECT_TRUE(window.Option1->Value());
    EXPECT_FALSE(window.Option2->Value());
    EXPECT_EQ(window.Check2->Value(), 0);
    EXPECT_EQ(window.Check1->Value(), 0);
}

// A drive that cannot be entered is reported once, and the drive and folder lists go back to the
// folder shown before the change.
TEST_F(ConfSoundWindow, DriveThatCannotBeEnteredSaysSoAndGoesBackToTheFolderShown) {
    ConfSound& window = Open();
    ASSERT_TRUE(window.Dir1->SetPath(temp.File("sounds")));
    window.Drive1->SetDrive(temp.File("no-such-drive"));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"ConfSound Drive_change Error"});
    EXPECT_EQ(window.Drive1->Drive(), platform::DriveOfPath(temp.File("sounds")));
    EXPECT_EQ(window.Dir1->Path(), temp.File("sounds"));
}

// Sound output goes to out.raw at a fast pace. With a sound-file count of 0, Play plays nothing
// and the file is never created. With 1, SoundPlaying becomes -1 and the file fills with audio. In
// both cases the Stop button is enabled, and SoundOff stays 1.
TEST_F(ConfSoundWindow, PlayPlaysOnlyWhenTheSaverHasSoundsAndKeepsSoundOff) {
    WriteSounds("AllImageFiles=beep.wav\n");
    const std::string out = temp.File("out.raw");
    testsupport::FileAudioOutput output(out, testsupport::FileAudioOutput::Pace::Fast);
    for (const std::int16_t soundFileCount : {0, 1}) {
        saver.sound.SoundFileCount = soundFileCount;
        saver.sound.SoundOff = 1;
        ConfSound& window = Open();
        QTest::mouseClick(window.Command3, Qt::LeftButton);
        EXPECT_TRUE(window.Command4->isEnabled());
        EXPECT_EQ(saver.sound.SoundOff, 1);
        EXPECT_EQ(saver.sound.SoundPlaying, soundFileCount == 0 ? 0 : -1);
        if (soundFileCount == 0)
            EXPECT_FALSE(std::filesystem::exists(out));
        else
            EXPECT_TRUE(testsupport::WaitUntil([&] { return testsupport::HoldsSound(out); }));
        QTest::mouseClick(window.Command4, Qt::LeftButton);
        EXPECT_FALSE(window.Command4->isEnabled());
        EXPECT_EQ(saver.sound.SoundPlaying, 0);
        // Play does not close the window, so it is unloaded here before the next pass.
        state.confSound.Unload();
        DeleteUnloaded();
    }
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(ConfSoundWindow, Screenshot) {
    WriteSounds("AllImageFiles=" + temp.File("sounds/b.mid") + "\nFlag1_All_Images=1\n");
    ConfSound& window = Open();
    // Waits until the window is on screen, so the grab has painted content.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(test_support::SaveScreenshot(window, "conf_sound"));
}

}  // namespace
