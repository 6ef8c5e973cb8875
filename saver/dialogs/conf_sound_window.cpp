/*
 * Fills the shared SoundChooserWindow from the engine's settings and answers its hooks.
 * LoadConfSound reads the all-images sound and loop flag under kNoImageName, along with the
 * sound-off switch. The play and stop hooks preview a file with the sound switch forced on.
 * SaveSoundChoice writes the switch, then the all-images entry and its loop flag, and closes;
 * OnUnload stops whatever is playing.
 */
#include "saver/dialogs/conf_sound_window.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/message_box.h"
#include "platform/media/beep.h"
#include "saverlib/main_settings.h"
#include "saverlib/sound_playback.h"
#include "saverlib/sound_sections.h"

#include <QFrame>

namespace dialogs {

namespace {

// The image of the dialog would be the selection of the Create Wallpaper window's hidden file
// list, which never has one: the dialog knows only its state without an image, in which Label1
// shows and this name stands for the image.
const char* const kNoImageName = "Dummy";

}  // namespace

ConfSound::ConfSound(DialogContext& context) : SoundChooserWindow("(*.WAV;*.MID)"), context_(context) {
    Image1 = new QFrame(this);
    Image1->setObjectName("Image1");
    Image1->setFrameShape(QFrame::Box);
    platform::PlaceInTwips(Image1, kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight);
    // A child of the frame, so its left is centred within the picture width rather than the
    // window.
    Label1 = new platform::FormLabel(Image1, "Label1", 0, 1080);
    Label1->SetCaption("No Image file selected.");
    Label1->SetLeftTwips((kPictureWidth - Label1->WidthTwips()) / 2);
    LoadConfSound();
}

void ConfSound::LoadConfSound() {
    saver::SaverContext& saver = context_.saver;
    platform::CentreOnScreen(this);
    std::string path;
    saver::ReadImageSound(saver, saver.settings.WindowsDir, kNoImageName, path);
    // A path that cannot be shown ends loading here, before any option or check box is set by this
    // method.
    if (!path.empty() && !ShowSoundPath(path)) {
        platform::ShowMessage("Can not find Sound file: " + path);
        return;
    }
    (saver.sound.AllImagesSound.empty() ? Option1 : Option2)->SetValue(true);
    std::int16_t loop = 0;
    saver::ReadSoundFlag(saver, saver.settings.WindowsDir, kNoImageName, loop);
    // Any stored flag other than 1 shows as unchecked.
    Check2->SetValue(loop == 1 ? 1 : 0);
    Check1->SetValue(saver.sound.SoundOff);
}

void ConfSound::OnUnload() { saver::StopSoundFile(context_.saver, -1, 0); }

// Without an image a sound can only be the sound of all images.
void ConfSound::ApplySoundPathRule() {
    // An empty path leaves every control as it is.
    if (Text1->text().isEmpty()) return;
    Command3->setEnabled(true);
    Option1->setEnabled(false);
    Option2->SetValue(true);
    Option2->setEnabled(true);
    Option3->setEnabled(true);
    Check2->setEnabled(true);
}

void ConfSound::SayDriveChangeFailed() {
    platform::ShowMessage("ConfSound Drive_change Error");
    platform::Beep();
}

void ConfSound::PlayChosenSound() {
    if (Text1->text().isEmpty()) return;
    const std::string path = Text1->text().toStdString();
    saver::SoundState& sound = context_.saver.sound;
    // SoundOff is saved and cleared around the preview, so a muted saver still plays the chosen
    // file; it is then put back, leaving the setting unchanged.
    const std::int16_t soundOff = sound.SoundOff;
    sound.SoundOff = 0;
    saver::LoadSound(context_.saver, path);
    saver::PlaySoundFile(context_.saver, path, 0);
    // Stop becomes usable only once something has been played.
    Command4->setEnabled(true);
    sound.SoundOff = soundOff;
}

void ConfSound::StopChosenSound() {
    saver::StopSoundFile(context_.saver, -1, 0);
    Command4->setEnabled(false);
}

void ConfSound::SaveSoundChoice() {
    const saver::SaverContext& saver = context_.saver;
    // The sound switch is written and committed in its own batch before the path, even when Text1
    // is empty.
    context_.saver.sound.SoundOff = static_cast<std::int16_t>(Check1->Value());
    saver::KeyBatch soundOff = saver::EngineKeys(saver.settings);
    saver::WriteSoundOff(soundOff, saver);
    soundOff.Commit();
    if (!Text1->text().isEmpty()) {
        const std::string path = Text1->text().toStdString();
        const auto loop = static_cast<std::int16_t>(Check2->Value());
        // Unless Option3 is chosen, the path becomes the all-images sound; with Option3 an
        // existing all-images sound is cleared, and with none nothing is written.
        if (!Option3->Value()) {
            saver::WriteSoundEntry(saver, "AllImageFiles", path);
            saver::WriteSoundFlag(saver, "Flag1_All_Images", loop);
        } else if (!saver.sound.AllImagesSound.empty()) {
            // De-selected: emptied, not deleted.
            saver::WriteSoundEntry(saver, "AllImageFiles", "");
            saver::WriteSoundFlag(saver, "Flag1_All_Images", loop);
        }
    }
    Unload();
}

}  // namespace dialogs
