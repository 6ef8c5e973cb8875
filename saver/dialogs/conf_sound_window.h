#pragma once
// The engine's sound chooser: one sound for all images, with its loop flag, written into the
// engine's settings file; a sound can be played and stopped for listening. No window of the
// engine opens it.
#include "saver/dialogs/dialog_context.h"
#include "saverlib/forms/sound_chooser_window.h"

class QFrame;

namespace dialogs {

class ConfSound : public saver::SoundChooserWindow {
    Q_OBJECT

public:
    explicit ConfSound(DialogContext& context);

    QFrame* Image1 = nullptr;  // the empty picture area with its outline
    platform::FormLabel* Label1 = nullptr;

protected:
    void OnUnload() override;
    void ApplySoundPathRule() override;
    void PlayChosenSound() override;
    void StopChosenSound() override;
    void SaveSoundChoice() override;
    void SayDriveChangeFailed() override;

private:
    void LoadConfSound();

    DialogContext& context_;
};

}  // namespace dialogs
