#pragma once
// The wallpaper dialog of the saver being built: whether the picture it opened with is installed
// as the desktop wallpaper, tiled or not, and whether the installed saver makes a random
// wallpaper once a day, enlarging small pictures. Opened modeless from the image-folder page.
#include "platform/forms/form_window.h"
#include "wizard/pages/page_image.h"
#include "wizard/pages/pages_context.h"

namespace platform {
class FormButton;
class FormCheckBox;
class FormLabel;
}  // namespace platform

namespace saver {
class PreviewPane;
}  // namespace saver

namespace wizard {

class SetWP : public platform::FormWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::SetWP;
    SetWP(PagesContext& context, PageImage image);

    saver::PreviewPane* Frame2 = nullptr;
    platform::FormLabel* Label1 = nullptr;
    platform::FormCheckBox* Check3 = nullptr;
    platform::FormLabel* Label3 = nullptr;
    platform::FormCheckBox* Check1 = nullptr;
    platform::FormCheckBox* Check4 = nullptr;
    platform::FormCheckBox* Check2 = nullptr;
    platform::FormLabel* Label2 = nullptr;
    platform::FormButton* Command1 = nullptr;
    platform::FormButton* Command2 = nullptr;

private:
    void LoadWallpaperDialog();
    void SaveWallpaperSettings();

    PagesContext& context_;
    const PageImage image_;
};

// Opens the dialog for the file selected on the page now.
void ShowWallpaperDialog(PagesContext& context, const PageImage& image);

}  // namespace wizard
