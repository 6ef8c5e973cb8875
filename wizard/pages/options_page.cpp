#include "wizard/pages/options_page.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_geometry.h"
#include "wizard/pages/navigation.h"

namespace wizard {

Options::Options(PagesContext& context)
    : FormWindow("Options", "Default Screen Saver Settings", 8205, 4980), context_(context) {
    Command1 = new platform::FormButton(this, "Command1", "< &Back", 3960, 4320, 1215, 375);
    OK_button = new platform::FormButton(this, "OK_button", "&Next >", 5280, 4320, 1215, 375);
    Cancel_button = new platform::FormButton(this, "Cancel_button", "&Cancel", 6720, 4320, 1215, 375);
    SetDefaultButton(OK_button);
    connect(Command1, &QPushButton::clicked, this, [this] {
        ShowInternetUpdatePage(context_);
        Unload();
    });
    connect(OK_button, &QPushButton::clicked, this, [this] {
        ShowTextsPage(context_);
        Unload();
    });
    connect(Cancel_button, &QPushButton::clicked, this, &Options::Unload);
    platform::CentreOnScreen(this);
}

void ShowDefaultSettingsPage(PagesContext& context) { context.forms.Show<Options>(context); }

}  // namespace wizard
