#pragma once
// The engine's sound chooser: one sound for all images, with its loop flag, written into the
// engine's settings file; a sound can be played and stopped for listening. No window of the
// engine opens it.
#include "platform/forms/form_window.h"
#include "saver/dialogs/dialog_context.h"

#include <string>

class QFrame;

namespace platform {
class FormButton;
class FormCheckBox;
class FormComboBox;
class FormDirList;
class FormDriveList;
class FormFileList;
class FormLabel;
class FormOptionButton;
class FormTextBox;
}  // namespace platform

namespace saver {
class FileChooser;
}  // namespace saver

namespace dialogs {

class ConfSound : public platform::FormWindow {
    Q_OBJECT

public:
    explicit ConfSound(DialogContext& context);

    QFrame* Image1 = nullptr;  // the empty picture area with its outline
    platform::FormLabel* Label1 = nullptr;
    platform::FormLabel* Label2 = nullptr;
    platform::FormTextBox* Text1 = nullptr;
    platform::FormButton* Command3 = nullptr;
    platform::FormButton* Command4 = nullptr;
    platform::FormOptionButton* Option1 = nullptr;
    platform::FormOptionButton* Option2 = nullptr;
    platform::FormOptionButton* Option3 = nullptr;
    platform::FormCheckBox* Check2 = nullptr;
    platform::FormCheckBox* Check1 = nullptr;
    platform::FormLabel* Label5 = nullptr;
    platform::FormLabel* Label4 = nullptr;
    platform::FormLabel* SelDirName = nullptr;
    platform::FormFileList* File1 = nullptr;
    platform::FormDirList* Dir1 = nullptr;
    platform::FormLabel* Label3 = nullptr;
    platform::FormComboBox* FileTypes = nullptr;
    platform::FormLabel* Label6 = nullptr;
    platform::FormDriveList* Drive1 = nullptr;
    platform::FormButton* Command1 = nullptr;
    platform::FormButton* Command2 = nullptr;
    saver::FileChooser* Chooser = nullptr;  // Drive1, Dir1, File1 and FileTypes together

protected:
    void OnUnload() override;

private:
    void BuildSoundControls();
    void BuildFileChooser();
    void LoadConfSound();
    void ShowFolderCaption();
    void ApplySoundPathRule();
    void PickSoundFile();
    void SayDriveChangeFailed();
    void PlayChosenSound();
    void StopChosenSound();
    void SaveSoundChoice();

    DialogContext& context_;
};

}  // namespace dialogs
