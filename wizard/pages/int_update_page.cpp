#include "wizard/pages/int_update_page.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_geometry.h"
#include "wizard/pages/navigation.h"

namespace wizard {

IntUpdate::IntUpdate(PagesContext& context)
    : FormWindow("IntUpdate", "Updating screen saver files from Internet", 8205, 4980), context_(context) {
    Command4 = new platform::FormButton(this, "Command4", "< &Back", 3960, 4440, 1215, 375);
    Command1 = new platform::FormButton(this, "Command1", "&Next >", 5280, 4440, 1215, 375);
    Command2 = new platform::FormButton(this, "Command2", "Cancel", 6720, 4440, 1215, 375);
    SetDefaultButton(Command1);
    connect(Command4, &QPushButton::clicked, this, [this] {
        ShowImageFolderPage(context_);
        Unload();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        ShowDefaultSettingsPage(context_);
        Unload();
    });
    connect(Command2, &QPushButton::clicked, this, &IntUpdate::Unload);
    platform::CentreOnScreen(this);
}

void ShowInternetUpdatePage(PagesContext& context) { context.forms.Show<IntUpdate>(context); }

}  // namespace wizard
