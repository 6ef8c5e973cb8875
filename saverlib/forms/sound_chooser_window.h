#pragma once
// The controls that the engine's and the wizard's sound choosers share: the chosen sound's path
// with Play and Stop, the three choices and the loop box, the drive, folder and file lists of
// sound files, OK and Cancel. Each chooser adds its picture area on the left and its own handlers.
#include "platform/forms/form_window.h"

#include <string>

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

class SoundChooserWindow : public platform::FormWindow {
    Q_OBJECT

public:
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
    FileChooser* Chooser = nullptr;  // Drive1, Dir1, File1 and FileTypes together

protected:
    // The picture area on the left, in twips of the window.
    static constexpr int kPictureLeft = 120;
    static constexpr int kPictureTop = 120;
    static constexpr int kPictureWidth = 3375;
    static constexpr int kPictureHeight = 2415;

    // fileType is the one entry of the type list, selected.
    SoundChooserWindow(const QString& fileType);

    // The folder list's folder in the caption, shortened when long.
    void ShowFolderCaption();
    // The lists show path's folder and Text1 path; false, with nothing changed, when that folder
    // cannot be opened.
    bool ShowSoundPath(const std::string& path);

    // Text1 has changed.
    virtual void ApplySoundPathRule() = 0;
    virtual void PlayChosenSound() = 0;
    virtual void StopChosenSound() = 0;
    virtual void SaveSoundChoice() = 0;
    // The drive just chosen cannot be opened; the drive list goes back afterwards.
    virtual void SayDriveChangeFailed();

private:
    void BuildSoundControls();
    void BuildFileChooser(const QString& fileType);
    void PickSoundFile();
};

}  // namespace saver
