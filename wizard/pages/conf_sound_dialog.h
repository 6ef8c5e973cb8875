#pragma once
// The sound dialog: a sound of its own for the file it opened with, or one sound for all images,
// with its loop flag, or no sound again; a sound can be played and stopped for listening. OK
// stores the choice in both settings files and in the sound list that the build packs.
#include "saverlib/forms/sound_chooser_window.h"
#include "saverlib/sound_state.h"
#include "wizard/pages/page_image.h"
#include "wizard/pages/pages_context.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace saver {
class PreviewPane;
}  // namespace saver

namespace wizard {

class ConfSound : public saver::SoundChooserWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::ConfSound;
    ConfSound(PagesContext& context, PageImage image);

    saver::PreviewPane* Frame2 = nullptr;
    platform::FormLabel* Label1 = nullptr;

    // -1 when the dialog opened with a file of the page, 0 without one.
    std::int16_t ImageSelected = -1;

protected:
    void OnUnload() override;
    void ApplySoundPathRule() override;
    void PlayChosenSound() override;
    void StopChosenSound() override;
    void SaveSoundChoice() override;

private:
    void LoadSoundDialog();
    // The path may be stored as a sound: a .wav, .mid or .mp3 file that is there.
    bool SoundFileFitsOrSay(const std::string& path) const;
    // The de-select choice: the image's sound, or the sound of all images, removed.
    void DeselectSound(const std::string& image, std::int16_t loop);
    // A key of both files: the saver's, then the wizard's.
    void WriteEntry(const std::string& key, std::optional<std::string_view> value);
    void WriteFlag(const std::string& key, std::int16_t flag);

    PagesContext& context_;
    const PageImage image_;
    saver::SoundState listening_;  // the slots of the sound played for listening
    bool saverHeld_ = true;
    bool wizardHeld_ = true;
};

// Opens the dialog for the file selected on the page now.
void ShowSoundDialog(PagesContext& context, const PageImage& image);

}  // namespace wizard
