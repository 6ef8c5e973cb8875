#pragma once
// The image-folder page: the folder of pictures and clips, or the projector program, that the
// saver shows. Next checks the choice, asks what it must ask, then stores the page's settings in
// both settings files, rewrites the project's image list and opens the next page of the road.
#include "platform/forms/form_window.h"
#include "wizard/pages/pages_context.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class FormButton;
class FormCheckBox;
class FormComboBox;
class FormDirList;
class FormDriveList;
class FormFileList;
class FormLabel;
class FormTextBox;
}  // namespace platform

namespace saver {
class FileChooser;
class PreviewPane;
}  // namespace saver

namespace wizard {

class SelDir : public platform::FormWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::SelDir;
    explicit SelDir(PagesContext& context);

    platform::FormLabel* Label6 = nullptr;
    platform::FormLabel* Label4 = nullptr;
    platform::FormLabel* SelDirName = nullptr;
    platform::FormLabel* Label5 = nullptr;
    platform::FormDriveList* Drive1 = nullptr;
    platform::FormDirList* Dir1 = nullptr;
    platform::FormLabel* Label7 = nullptr;
    platform::FormFileList* File1 = nullptr;
    platform::FormLabel* Label3 = nullptr;
    platform::FormComboBox* FileTypes = nullptr;
    saver::PreviewPane* Frame2 = nullptr;
    platform::FormLabel* Label9 = nullptr;
    platform::FormLabel* Label10 = nullptr;
    platform::FormLabel* Label12 = nullptr;
    platform::FormLabel* ImageLimitLabel = nullptr;  // says when the folder holds more than the saver shows
    platform::FormCheckBox* EnlargeImageCheck = nullptr;
    platform::FormCheckBox* Check1 = nullptr;
    platform::FormButton* Command8 = nullptr;
    platform::FormButton* Command6 = nullptr;
    platform::FormButton* Command5 = nullptr;
    platform::FormButton* Command7 = nullptr;
    platform::FormButton* Command4 = nullptr;
    platform::FormButton* Command1 = nullptr;
    platform::FormButton* Command2 = nullptr;
    platform::FormTextBox* Text1 = nullptr;  // hidden: the pattern or the clicked file's name
    platform::FormTextBox* Text2 = nullptr;  // hidden: the remote image location
    saver::FileChooser* Chooser = nullptr;

    // Where the last selection came from: 0 the hidden name box, 1 a file, 2 the folder list,
    // the drive list or the page's activation.
    std::int16_t LastPick = 0;

protected:
    bool event(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;  // FocusByAltKey

private:
    void LoadFolderPage();
    void ActivateFolderPage();
    void ApplyFileType();
    void ShowFolderCaption();
    void ShowImageLimit();
    void KeepPictureProject(bool projector);
    void RefreshFileList();
    void SayDriveChangeFailed();
    void PickImageFile();
    void DistributeImagesOnly();
    void AcceptImageFolder();
    void BackFromFolderPage();
    bool ProjectorMode() const;
    // The files whose names key their own sounds and texts: the folder's media files, or the
    // projector file alone.
    std::vector<std::string> SoundKeyedFiles(const std::string& imageDir) const;
    // The page's keys in both settings files and the image list; false, after one message, when
    // a write did not hold.
    bool StoreFolderChoice(const std::string& imageDir, std::vector<std::string>& leftOut);
    // The folder, the remote image location and the two options as the page shows them, in the
    // keys that Next and Back both store; false, after one message, when a write did not hold.
    bool StorePageOptions();
    // Names of the folder's media files (or the projector file) that cannot carry texts and
    // sounds of their own, those the image list had to leave out, and those that lost their
    // sound to another's of the same name, in one warning.
    void WarnOfUnfitNames(const std::string& imageDir, const std::vector<std::string>& leftOut,
                          const std::vector<std::string>& soundless) const;

    PagesContext& context_;
};

}  // namespace wizard
