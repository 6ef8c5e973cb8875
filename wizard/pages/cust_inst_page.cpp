/*
 * Runs the installation-folder page. The constructor lays out the controls and fills them from the
 * project record and the page settings. Next and Back both go through StoreInstallOptions, so an
 * invalid folder or a failed save keeps the user on the page; Cancel goes to the welcome page and
 * stores nothing. Storing puts the folder into the project record and saves it, then writes the
 * silent-install flag for kSaverName under HomeDir and then for kWizardName under WindowsDir.
 */
#include "wizard/pages/cust_inst_page.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/message_box.h"
#include "wizard/core/name_checks.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/wizard_settings.h"
#include "wizard/pages/key_write_check.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/page_store.h"

namespace wizard {

namespace {

constexpr int kWidth = 8205;
constexpr int kHeight = 3300;

}  // namespace

CustInst::CustInst(PagesContext& context)
    : FormWindow("CustInst", "Customize Screen Saver Installation", kWidth, kHeight), context_(context) {
    Label3 = new platform::FormLabel(this, "Label3", 240, 240);
    Label3->setFont(platform::FormFont(9.75, true));
    Label3->SetCaption("Default Screen Saver Installation Directory:");
    Label4 = new platform::FormLabel(this, "Label4", 480, 960);
    Label4->SetCaption("Enter the default Installation Directory:");
    Text2 = new platform::FormTextBox(this, "Text2", 480, 1230, 7245, 315);
    Check2 = new platform::FormCheckBox(this, "Check2", "Perform Silent Instalaltion (Do not prompt)", 480, 1800, 5000, 255);
    // Hidden, yet still loaded and read back, so the stored flag keeps its value as 0 or 1.
    Check2->hide();

    Command4 = new platform::FormButton(this, "Command4", "< &Back", 3960, 2700, 1215, 375);
    Command1 = new platform::FormButton(this, "Command1", "&Next", 5280, 2700, 1215, 375);
    Command2 = new platform::FormButton(this, "Command2", "Cancel", 6720, 2700, 1215, 375);
    SetDefaultButton(Command1);
    SetCancelButton(Command2);
    connect(Command1, &QPushButton::clicked, this, &CustInst::SaveInstallOptions);
    // Back keeps what the page shows, as Next does.
    connect(Command4, &QPushButton::clicked, this, [this] {
        // Refused input returns before the next page is shown, so the user stays here to correct
        // it.
        if (!StoreInstallOptions()) return;
        ShowWebLinksPage(context_);
        Unload();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        ShowWelcomePage(context_);
        Unload();
    });

    LoadInstallOptions();
}

void CustInst::LoadInstallOptions() {
    platform::CentreOnScreen(this);
    const saver::ProjectRecord& project = context_.wizard.startup.Project;
    Text2->setText(QString::fromStdString(ProjectInstallDir(project.InstallDir, project.SaverName)));
    // Only exactly 1 checks the box: a stored 2 shows unchecked and, since the box is hidden and
    // can't change, StoreInstallOptions writes it back as 0.
    Check2->SetValue(context_.wizard.settings.SilentInstallation == 1 ? 1 : 0);
}

void CustInst::SaveInstallOptions() {
    if (!StoreInstallOptions()) return;
    ShowDestinationPage(context_);
    Unload();
}

bool CustInst::StoreInstallOptions() {
    std::string folder = Text2->text().toStdString();
    // The text is checked as typed, with no trimming, against the rules the message lists.
    if (!IsValidPath(folder)) {
        platform::ShowMessage("Invalid Path - " + Text2->text().toStdString() +
                                  "\rThe folder must start with / or ~/, hold no . or .. folder, no empty folder, "
                                  "no * or ? and no control character, and have at most 255 bytes.",
                              platform::MessageButtons::Ok, platform::MessageIcon::None, "Invalid Directory Name.");
        return false;
    }
    StartupState& startup = context_.wizard.startup;
    // The record takes the folder before the save, so it holds the folder in memory even when
    // SaveProjectOrSay returns false.
    startup.Project.InstallDir = folder;
    if (!SaveProjectOrSay(startup)) return false;

    PageSettingsState& settings = context_.wizard.settings;
    settings.SilentInstallation = static_cast<std::int16_t>(Check2->Value() == 1);
    // The && orders the writes: the wizard's file is written only when KeysHeld passed the saver's
    // write, and either failure makes the store return false.
    return KeysHeld(WriteSilentInstallation(settings, startup.HomeDir, kSaverName), startup.HomeDir, kSaverName) &&
           KeysHeld(WriteSilentInstallation(settings, startup.WindowsDir, kWizardName), startup.WindowsDir, kWizardName);
}

void ShowInstallFolderPage(PagesContext& context) { context.forms.Show<CustInst>(context); }

}  // namespace wizard
