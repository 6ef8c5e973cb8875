#pragma once
// The Create Wallpaper window: one picture of the image folder becomes the desktop wallpaper at
// once, the wallpaper can be cleared, and OK keeps the daily wallpaper's options. Modeless; opened
// by the settings dialog.
#include "platform/forms/form_window.h"
#include "saver/dialogs/dialog_context.h"

#include <string>

class QLabel;

namespace platform {
class FormButton;
class FormCheckBox;
class FormFileList;
class FormLabel;
}  // namespace platform

namespace saver {
class FileChooser;
class PreviewPane;
}  // namespace saver

namespace dialogs {

class SelDir : public platform::FormWindow {
    Q_OBJECT

public:
    explicit SelDir(DialogContext& context);

    platform::FormLabel* Label4 = nullptr;
    platform::FormLabel* SelDirName = nullptr;
    platform::FormFileList* File2 = nullptr;
    saver::PreviewPane* Frame2 = nullptr;
    platform::FormLabel* Label9 = nullptr;
    platform::FormLabel* Label10 = nullptr;
    QLabel* Picture1 = nullptr;  // Frame2's preview
    platform::FormCheckBox* TiledCheck = nullptr;
    platform::FormCheckBox* DailyWPCheck = nullptr;
    platform::FormCheckBox* WPEnlarge = nullptr;
    platform::FormButton* Command3 = nullptr;
    platform::FormButton* ClearWP = nullptr;
    platform::FormButton* Command1 = nullptr;
    platform::FormButton* Command2 = nullptr;
    saver::FileChooser* Chooser = nullptr;  // File2 alone

protected:
    bool event(QEvent* event) override;

private:
    void LoadSelDir();
    void ShowFolderCaption();
    void PickPicture();
    void CreateWallpaper();
    void ClearWallpaper();
    void SaveWallpaperOptions();
    std::string WallpaperStyle() const;

    DialogContext& context_;
};

}  // namespace dialogs
