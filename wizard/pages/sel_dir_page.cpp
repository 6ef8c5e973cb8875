#include "wizard/pages/sel_dir_page.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_geometry.h"
#include "wizard/pages/navigation.h"

namespace wizard {

SelDir::SelDir(PagesContext& context)
    : FormWindow("SelDir", "Select Image Directory", 8205, 4980), context_(context) {
    Command4 = new platform::FormButton(this, "Command4", "< &Back", 3960, 4440, 1215, 375);
    Command1 = new platform::FormButton(this, "Command1", "&Next >", 5280, 4440, 1215, 375);
    Command2 = new platform::FormButton(this, "Command2", "Cancel", 6720, 4440, 1215, 375);
    SetDefaultButton(Command1);
    connect(Command4, &QPushButton::clicked, this, [this] {
        ShowWelcomePage(context_);
        Unload();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        const PageSettingsState& settings = context_.wizard.settings;
        if (settings.ImagesOnly)
            ShowDestinationPage(context_);
        else if (settings.FlashMode)
            ShowTextsPage(context_);
        else
            ShowInternetUpdatePage(context_);
        Unload();
    });
    connect(Command2, &QPushButton::clicked, this, &SelDir::Unload);
    platform::CentreOnScreen(this);
}

void ShowImageFolderPage(PagesContext& context) { context.forms.Show<SelDir>(context); }

}  // namespace wizard
