/*
 * A dialog that picks the sound for one image or for all images, and previews and plays it. The
 * constructor loads the current choice from the saved keys. ApplySoundPathRule enables the options
 * once a path is present. SaveSoundChoice checks the choice first, then writes entries and flags
 * to the saver's keys under HomeDir and the wizard's under WindowsDir and updates the in-memory
 * SoundListState. saverHeld_ and wizardHeld_ gather the result of every write, and the dialog
 * unloads only when both held.
 */
#include "wizard/pages/conf_sound_dialog.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/message_box.h"
#include "saverlib/forms/file_chooser.h"
#include "saverlib/forms/preview_pane.h"
#include "saverlib/sound_playback.h"
#include "saverlib/text_routines.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/sound_list.h"
#include "wizard/core/wizard_settings.h"
#include "wizard/pages/key_write_check.h"

#include <filesystem>

namespace wizard {

namespace {

// PictTemp marks the preview area inside the frame.
constexpr saver::PreviewArea kPictTemp{.left = 300, .top = 120, .width = 2775, .height = 2175};

// SaveSoundChoice picks None for an empty path, Deselect for Option3, AllImages with no image or
// with Option2, and ThisImage otherwise.
enum class SoundChoice { None, Deselect, AllImages, ThisImage };

}  // namespace

ConfSound::ConfSound(PagesContext& context, PageImage image)
    : SoundChooserWindow("(*.WAV;*.MID;*.MP3)"), context_(context), image_(std::move(image)) {
    Frame2 = new saver::PreviewPane(this, "Frame2", QString(), kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight, kPictTemp);
    Label1 = new platform::FormLabel(Frame2, "Label1", "No Image Selected.", 0, 1080);
    LoadSoundDialog();
}

void ConfSound::LoadSoundDialog() {
    SoundListState& sound = context_.wizard.sound;
    const std::string& windowsDir = context_.wizard.startup.WindowsDir;
    platform::CentreOnScreen(this);
    Check1->hide();  // the sound-off box is never offered
    Label1->hide();
    std::error_code noFolder;
    Chooser->SetFolder(std::filesystem::current_path(noFolder).string());

    // ImageSelected is 0 without an image name and -1 with one; the rest of the dialog tests only
    // these two values.
    ImageSelected = image_.name.empty() ? 0 : -1;
    // Videos and projector files get no preview: their name shows centred in the frame instead.
    if (ImageSelected == 0 || image_.IsVideo() || image_.IsProjector()) {
        Label1->SetCaption(ImageSelected == 0 ? QString("No Image Selected.") : QString::fromStdString(image_.name));
        Label1->SetLeftTwips((kPictureWidth - Label1->WidthTwips()) / 2);
        Label1->show();
        Frame2->ClearPreview();
        if (image_.IsProjector()) {
            Option1->setText("Select this Sound file.");
            // A projector image cannot take the all-images choice.
            Option2->setEnabled(false);
        }
    } else {
        Frame2->ShowImagePreview(image_.Path());
    }

    std::string path;
    // Keys under a name the settings files cannot tell from another's are the other file's.
    const bool ownKeys = ImageSelected == 0 || image_.NameFitsKeys(KeyUse::All);
    if (ImageSelected == -1) {
        path = ReadImageSound(sound, windowsDir, image_.name);
        // When this image's name cannot hold keys of its own and no all-images sound is set, the
        // path read is dropped.
        if (!ownKeys && sound.AllImagesSound.empty()) path.clear();
    } else {
        // Without an image, the all-images entry is read and, when set, copied into
        // AllImagesSound.
        path = ReadImageSound(sound, windowsDir, "AllImageFiles");
        if (!path.empty()) sound.AllImagesSound = path;
    }
    // A sound whose folder is gone still shows, so that it can be de-selected.
    if (!path.empty() && !ShowSoundPath(path)) Text1->setText(QString::fromStdString(path));
    (sound.AllImagesSound.empty() ? Option1 : Option2)->SetValue(true);
    // The loop flag is read under the image's name or "All_Images", and counts only when it is 1
    // and the same ownership rule as the path holds.
    const bool looped = (ownKeys || !sound.AllImagesSound.empty()) &&
                        ReadSoundFlag(sound, windowsDir, ImageSelected == -1 ? image_.name : "All_Images") == 1;
    Check2->SetValue(looped ? 1 : 0);
    // Check1 stays hidden, yet its value is still loaded here and saved with the choice.
    Check1->SetValue(sound.SoundOff == 1 ? 1 : 0);
}

void ConfSound::OnUnload() { saver::StopListening(listening_); }

void ConfSound::ApplySoundPathRule() {
    if (Text1->text().isEmpty()) return;
    Command3->setEnabled(true);
    // Without an image, Option1 is disabled and Option2 forced, so a sound can only be for all
    // images.
    if (ImageSelected == -1) {
        Option1->setEnabled(true);
    } else {
        Option1->setEnabled(false);
        Option2->SetValue(true);
    }
    Option2->setEnabled(!image_.IsProjector());
    Option3->setEnabled(true);
    Check2->setEnabled(true);
}

void ConfSound::PlayChosenSound() {
    if (Text1->text().isEmpty()) return;
    const std::string path = Text1->text().toStdString();
    // An empty failure text means the sound started; Command4 is enabled only then, and
    // StopChosenSound disables it again.
    const std::string failure = saver::ListenToSound(listening_, path);
    if (!failure.empty()) {
        platform::ShowMessage("Can not play " + path + "\r" + failure);
        Command4->setEnabled(false);
        return;
    }
    Command4->setEnabled(true);
}

void ConfSound::StopChosenSound() {
    saver::StopListening(listening_);
    Command4->setEnabled(false);
}

bool ConfSound::SoundFileFitsOrSay(const std::string& path) const {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        platform::ShowMessage("Can not find Sound file: " + path);
        return false;
    }
    const std::string lower = saver::LCase(path);
    // The test is on the lowered path, so "Tune.MP3" becomes "tune.mp3" and passes.
    if (lower.ends_with(".wav") || lower.ends_with(".mid") || lower.ends_with(".mp3")) return true;
    platform::ShowMessage("Only .wav, .mid and .mp3 files can be chosen as sounds: " + path);
    return false;
}

void ConfSound::SaveSoundChoice() {
    SoundListState& sound = context_.wizard.sound;
    const StartupState& startup = context_.wizard.startup;
    const std::string path = Text1->text().toStdString();
    const std::int16_t loop = Check2->Value() == 1 ? 1 : 0;
    const std::string& image = image_.name;
    const SoundChoice choice = path.empty()                                    ? SoundChoice::None
                               : Option3->Value()                              ? SoundChoice::Deselect
                               : ImageSelected == 0 || Option2->Value()        ? SoundChoice::AllImages
                                                                               : SoundChoice::ThisImage;
    // Every refusal comes before the first write, so a refused choice changes nothing.
    if ((choice == SoundChoice::AllImages || choice == SoundChoice::ThisImage) && !SoundFileFitsOrSay(path)) return;
    // The image's own keys are written for ThisImage, and also for Deselect when an image is
    // selected and no all-images sound is set.
    const bool keysImage = choice == SoundChoice::ThisImage ||
                           (choice == SoundChoice::Deselect && ImageSelected == -1 && sound.AllImagesSound.empty());
    if (keysImage && !image_.NameFitsKeysOrSay(KeyUse::All)) return;
    // Works on a copy, so that a ListFull or NameTaken refusal leaves the shared list untouched;
    // the copy replaces it only after the writes.
    SoundListState list = sound;
    if (choice == SoundChoice::ThisImage) {
        // Giving an image its own sound drops any all-images sound and resets SoundCount in the
        // copy.
        if (!list.AllImagesSound.empty()) {
            list.AllImagesSound.clear();
            list.SoundCount = 0;
        }
        switch (AddImageSound(list, image, path, loop)) {
            case ImageSoundResult::ListFull: platform::ShowMessage("At most 200 images can have their own sound."); return;
            case ImageSoundResult::NameTaken: {
                std::string folder, name;
                SplitSoundPath(path, folder, name);
                platform::ShowMessage("Another image has a sound named " + name +
                                      " from another folder; the package can hold only one of the two.");
                return;
            }
            case ImageSoundResult::Added: break;
        }
    }

    // Each later write ANDs its result into these flags, so one failed write keeps a flag false
    // until KeysHeld checks it.
    saverHeld_ = wizardHeld_ = true;
    sound.SoundOff = static_cast<std::int16_t>(Check1->Value() == 1 ? 1 : 0);
    saverHeld_ = WriteSoundOff(sound, startup.HomeDir, kSaverName);
    wizardHeld_ = WriteSoundOff(sound, startup.WindowsDir, kWizardName);
    switch (choice) {
        case SoundChoice::None: break;
        case SoundChoice::Deselect: DeselectSound(image, loop); break;
        case SoundChoice::AllImages:
            WriteEntry("AllImageFiles", path);
            WriteFlag("Flag1_All_Images", loop);
            SetAllImagesSound(sound, path, loop);
            break;
        case SoundChoice::ThisImage:
            WriteEntry(image, path);
            // An image's own sound also blanks the all-images entry in both key sets.
            WriteEntry("AllImageFiles", "");
            WriteFlag("Flag1_" + image, loop);
            sound = list;
            break;
    }
    // The dialog stays open unless KeysHeld accepts both key sets.
    if (!KeysHeld(saverHeld_, startup.HomeDir, kSaverName) || !KeysHeld(wizardHeld_, startup.WindowsDir, kWizardName)) return;
    Unload();
}

void ConfSound::DeselectSound(const std::string& image, std::int16_t loop) {
    SoundListState& sound = context_.wizard.sound;
    // Exactly one branch runs: with an image and no all-images sound, the image's own entry is
    // cleared; otherwise the all-images entry is, and the image sounds are reset.
    if (sound.AllImagesSound.empty() && ImageSelected == -1) {
        WriteEntry(image, std::nullopt);
        WriteFlag("Flag1_" + image, loop);
        RemoveImageSound(sound, image);
    }
    if (!sound.AllImagesSound.empty() || ImageSelected == 0) {
        WriteEntry("AllImageFiles", std::nullopt);
        WriteFlag("Flag1_All_Images", loop);
        sound.AllImagesSound.clear();
        saverHeld_ = ResetImageSounds(sound, context_.wizard.startup.HomeDir) && saverHeld_;
        sound.SoundCount = 0;
    }
}

// DeselectSound passes nullopt here, where a choice passes a path or an empty string.
void ConfSound::WriteEntry(const std::string& key, std::optional<std::string_view> value) {
    const StartupState& startup = context_.wizard.startup;
    saverHeld_ = WriteSoundEntry(startup.HomeDir, key, value, kSaverName) && saverHeld_;
    wizardHeld_ = WriteSoundEntry(startup.WindowsDir, key, value, kWizardName) && wizardHeld_;
}

void ConfSound::WriteFlag(const std::string& key, std::int16_t flag) {
    const StartupState& startup = context_.wizard.startup;
    saverHeld_ = WriteSoundFlag(startup.HomeDir, key, flag, kSaverName) && saverHeld_;
    wizardHeld_ = WriteSoundFlag(startup.WindowsDir, key, flag, kWizardName) && wizardHeld_;
}

// The constructor takes the image by value, so the dialog keeps its own copy.
void ShowSoundDialog(PagesContext& context, const PageImage& image) { context.forms.Show<ConfSound>(context, image); }

}  // namespace wizard
