/*
 * Builds the internet-update page and moves its choices between the window and the shared settings
 * state. The constructor lays out the controls, wires Check1, the wait bar and the three buttons,
 * and then loads the page at once. Loading shows the settings read from the wizard's file in the
 * Windows folder, brought into range. Check1 enables or disables all the update controls together.
 * Next and Back both go through StoreUpdatePage, which writes the update keys to the saver's file
 * and then to the wizard's file, and the page moves only when both writes hold; Cancel unloads
 * without writing.
 */
#include "wizard/pages/int_update_page.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_frame.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_line.h"
#include "platform/forms/form_scroll_bar.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/twips.h"
#include "platform/runtime/number_text.h"
#include "saverlib/forms/web_update_controls.h"
#include "saverlib/web_address.h"
#include "wizard/core/page_value_ranges.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/wizard_settings.h"
#include "wizard/pages/key_write_check.h"
#include "wizard/pages/navigation.h"

namespace wizard {

namespace {

using platform::FormLabel;

// The page's size, in the same units as the control positions below, given to FormWindow.
constexpr int kWidth = 8205;
constexpr int kHeight = 4980;
// Highest value of the wait bar, whose range starts at 0.
constexpr int kWaitBarMax = 29;

}  // namespace

IntUpdate::IntUpdate(PagesContext& context)
    : FormWindow("IntUpdate", "Updating screen saver files from Internet", kWidth, kHeight), context_(context) {
    Frame1 = new platform::FormFrame(this, "Frame1", QString(), 240, 45, 7695, 4185);
    Label3 = new FormLabel(Frame1, "Label3", "Setup the screen saver to automatically pull images from you website. ", 720, 240);
    Check1 = new platform::FormCheckBox(Frame1, "Check1", " Update screen saver image files from Internet.", 720, 600, 5640, 285);
    Label1 = new FormLabel(Frame1, "Label1", "Update files from:", 960, 1080);
    Text1 = new platform::FormTextBox(Frame1, "Text1", 2640, 1080, 4095, 285);
    // The box starts with a bare scheme and disabled; LoadUpdatePage then puts in the stored
    // address and sets the enabled state from Check1.
    Text1->setText("http://");
    Text1->setEnabled(false);
    Check2 = new platform::FormCheckBox(Frame1, "Check2", "Do not show this URL to the user.", 960, 1440, 4215, 285);
    Line1 = saver::UpdateRule(Frame1, "Line1", 720, 6960, 1920);

    Label2 = new FormLabel(Frame1, "Label2", "Update Frequency:", 720, 2040);
    Option1 = new platform::FormOptionButton(Frame1, "Option1", "Every time screen saver starts.", 960, 2400, 4215, 285);
    Option2 = new platform::FormOptionButton(Frame1, "Option2", "Once every day.", 960, 2760, 4215, 285);
    // Option1 is chosen while building, so one of the pair is set before LoadUpdatePage picks
    // again from IntUpdateFreq.
    Option1->SetValue(true);
    Line2 = saver::UpdateRule(Frame1, "Line2", 705, 6945, 3120);

    Label6 = new FormLabel(Frame1, "Label6", "Update Wait Time:", 705, 3285);
    Label5 = new FormLabel(Frame1, "Label5", "Maximum time to wait for Update: ", 945, 3645);
    // ExpPeriod[0] is a label styled as a box that shows the wait in minutes. StoreUpdatePage
    // reads the stored wait back from its caption, not from the bar.
    ExpPeriod[0] = new FormLabel(Frame1, "ExpPeriod(0)", 3330, 3600);
    ExpPeriod[0]->setFixedSize(platform::TwipsToPixels(375), platform::TwipsToPixels(285));
    ExpPeriod[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ExpPeriod[0]->setAutoFillBackground(true);
    ExpPeriod[0]->setStyleSheet("background: white; border: 1px solid gray;");
    ExpPeriod[0]->SetCaption("2");
    ExpPeriod[0]->setEnabled(false);
    // The bar runs from 0 to kWaitBarMax, and its Change signal refreshes ExpPeriod[0] through
    // ShowUpdateWait.
    VScroll1 = new platform::FormScrollBar(Frame1, "VScroll1", Qt::Vertical, 3840, 3480, 255, 525, 0, kWaitBarMax, 15);
    VScroll1->setEnabled(false);
    Label4 = new FormLabel(Frame1, "Label4", "Minutes.", 4185, 3645);

    Command4 = new platform::FormButton(this, "Command4", "< &Back", 3960, 4440, 1215, 375);
    Command1 = new platform::FormButton(this, "Command1", "&Next >", 5280, 4440, 1215, 375);
    Command2 = new platform::FormButton(this, "Command2", "Cancel", 6720, 4440, 1215, 375);
    SetDefaultButton(Command1);
    SetCancelButton(Command2);

    connect(Check1, &platform::FormCheckBox::Click, this, &IntUpdate::EnableUpdateControls);
    connect(VScroll1, &platform::FormScrollBar::Change, this, &IntUpdate::ShowUpdateWait);
    connect(Command1, &QPushButton::clicked, this, &IntUpdate::SaveUpdatePage);
    connect(Command4, &QPushButton::clicked, this, &IntUpdate::BackFromUpdatePage);
    // Cancel unloads the page without storing anything.
    connect(Command2, &QPushButton::clicked, this, &IntUpdate::Unload);

    // Loading runs inside the constructor, so the controls hold the stored settings before the
    // page is first shown.
    LoadUpdatePage();
}

void IntUpdate::LoadUpdatePage() {
    platform::CentreOnScreen(this);
    PageSettingsState& settings = context_.wizard.settings;
    // The settings are read again from the wizard's file on each load, overwriting what the shared
    // state held. They are then clamped, so an out-of-range stored value does not reach the bar.
    ReadWizardSettings(settings, context_.wizard.startup.WindowsDir);
    KeepPageSettingsInRange(settings);

    Check1->SetValue(settings.IntUpdateFlag);
    Check2->SetValue(settings.HideUpdateUrl);
    Text1->setText(saver::UpdateAddressBoxText(settings.IntUpdateLoc));
    // Runs after Check1 is set, so a stored flag of 0 leaves the address, frequency, wait and hide
    // controls greyed.
    EnableUpdateControls();
    // Any frequency other than 1 selects Option2, so a stored 2 and an unexpected value both show
    // "Once every day".
    if (settings.IntUpdateFreq == 1)
        Option1->SetValue(true);
    else
        Option2->SetValue(true);
    saver::ShowUpdateWait(*VScroll1, *ExpPeriod[0], settings.IntUpdWait);
}

void IntUpdate::EnableUpdateControls() {
    // Only a checked box (Value 1) enables the six controls; they always switch together.
    saver::EnableControls({Text1, Option1, Option2, ExpPeriod[0], VScroll1, Check2}, Check1->Value() == 1);
}

void IntUpdate::ShowUpdateWait() { saver::FollowUpdateWait(*VScroll1, *ExpPeriod[0]); }

// Next stores first; if the address check or a write fails, the page stays and no move happens.
void IntUpdate::SaveUpdatePage() {
    if (!StoreUpdatePage()) return;
    ShowDefaultSettingsPage(context_);
    Unload();
}

bool IntUpdate::StoreUpdatePage() {
    const std::string address = Text1->text().toStdString();
    // The address is checked only when updating is on; with the box clear, any text is stored as
    // typed.
    if (Check1->Value() == 1 && !saver::UpdateAddressAccepted(address)) return false;
    const bool noAddress = saver::IsEmptyWebAddress(address);
    PageSettingsState& settings = context_.wizard.settings;
    // Updating is stored as on only when the box is checked and the address is not empty, so a
    // checked box with an empty address stores 0.
    settings.IntUpdateFlag = static_cast<std::int16_t>(Check1->Value() == 1 && !noAddress ? 1 : 0);
    settings.HideUpdateUrl = static_cast<std::int16_t>(Check2->Value() == 1 ? 1 : 0);
    settings.IntUpdateLoc = address;
    // Option1 stores 1 and anything else stores 2, matching the test in LoadUpdatePage.
    settings.IntUpdateFreq = Option1->Value() ? 1 : 2;
    // The wait comes from the caption's leading number; for example, a caption of "2" stores 2.
    settings.IntUpdWait = static_cast<std::int16_t>(platform::LeadingNumber(ExpPeriod[0]->Caption().toStdString()));
    const StartupState& startup = context_.wizard.startup;
    // The saver's file in HomeDir is written first. && stops at the first write that fails, so the
    // wizard's file is then left unwritten, and KeysHeld has already named the failed file.
    return KeysHeld(WriteIntUpdateSettings(settings, startup.HomeDir, kSaverName), startup.HomeDir, kSaverName) &&
           KeysHeld(WriteIntUpdateSettings(settings, startup.WindowsDir, kWizardName), startup.WindowsDir, kWizardName);
}

// Back keeps what the page shows, as Next does; an address the saver could not use is said first.
void IntUpdate::BackFromUpdatePage() {
    if (!StoreUpdatePage()) return;
    ShowImageFolderPage(context_);
    Unload();
}

// Options' Back button moves here.
void ShowInternetUpdatePage(PagesContext& context) { context.forms.Show<IntUpdate>(context); }

}  // namespace wizard
