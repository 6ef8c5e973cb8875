/*
 * The web-update settings window places its controls in twips, fills them from the stored update
 * settings and writes them back on OK. The constructor builds and connects every control and then
 * calls LoadWebUpdateSettings, which needs them all to exist. SaveWebUpdateSettings checks the
 * address first and, if it is refused, returns with the window still open and nothing stored. The
 * hidden "Update Images Now" button sets UpdateRunning to -1 and opens the run window, whose
 * unload sets it back to 0.
 */
#include "saver/dialogs/int_update_window.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_line.h"
#include "platform/forms/form_scroll_bar.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/twips.h"
#include "platform/runtime/number_text.h"
#include "saver/dialogs/int_upd_status_window.h"
#include "saverlib/forms/web_update_controls.h"
#include "saverlib/main_settings.h"
#include "saverlib/web_address.h"

#include <algorithm>

namespace dialogs {

namespace {

constexpr int kWidth = 7365;
constexpr int kHeight = 5760;
// The wait bar's range in minutes; LoadWebUpdateSettings clamps the stored wait to it, so a stored
// 45 is shown as 30 and a stored 0 as 1.
constexpr int kWaitMin = 1;
constexpr int kWaitMax = 30;
// Both separating rules run between these two left edges, in twips.
constexpr int kRuleLeft = 720;
constexpr int kRuleRight = 6600;

}  // namespace

IntUpdate::IntUpdate(DialogContext& context)
    : FormWindow("IntUpdate", "Update Images from Internet", kWidth, kHeight), context_(context) {
    Label5 = new platform::FormLabel(this, "Label5", "Update Location:", 720, 360);
    Check1 = new platform::FormCheckBox(this, "Check1", " Update screen saver image files from Internet.", 960, 720, 5640, 285);
    Label1 = new platform::FormLabel(this, "Label1", "Update files from:", 960, 1320);
    Text1 = new platform::FormTextBox(this, "Text1", 2280, 1320, 4095, 285);
    // Placeholder only: LoadWebUpdateSettings replaces the text and sets the box's enabled state
    // from IntUpdateFlag.
    Text1->setText("http://");
    Text1->setEnabled(false);
    Line1 = saver::UpdateRule(this, "Line1", kRuleLeft, kRuleRight, 1920);

    Label2 = new platform::FormLabel(this, "Label2", "Update Frequency:", 720, 2160);
    // Option3 sits between the other two on screen, but each button stores the number in its name,
    // so the middle choice stores 3.
    Option1 = new platform::FormOptionButton(this, "Option1", "Every time screen saver starts.", 960, 2520, 4215, 285);
    Option3 = new platform::FormOptionButton(this, "Option3", "On Login or Windows startup", 960, 2880, 4215, 285);
    Option2 = new platform::FormOptionButton(this, "Option2", "Once every day.", 960, 3240, 4215, 285);
    // Chosen until loading picks the stored frequency.
    Option1->SetValue(true);
    Line2 = saver::UpdateRule(this, "Line2", kRuleLeft, kRuleRight, 3720);

    Label6 = new platform::FormLabel(this, "Label6", "Update Wait Time:", 720, 3840);
    Label3 = new platform::FormLabel(this, "Label3", "Maximum time to wait for Update: ", 1080, 4320);
    ExpPeriod[0] = new platform::FormLabel(this, "ExpPeriod(0)", 3525, 4305);
    ExpPeriod[0]->setFixedSize(platform::TwipsToPixels(375), platform::TwipsToPixels(255));
    ExpPeriod[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // SaveWebUpdateSettings reads the wait back from this caption, not from the bar, so the
    // caption must begin with the number of minutes.
    ExpPeriod[0]->SetCaption("2");
    ExpPeriod[0]->setEnabled(false);
    VScroll1 = new platform::FormScrollBar(this, "VScroll1", Qt::Vertical, 3945, 4170, 255, 525, kWaitMin, kWaitMax, 15);
    VScroll1->setEnabled(false);
    Label4 = new platform::FormLabel(this, "Label4", "Minutes.", 4320, 4320);

    Command1 = new platform::FormButton(this, "Command1", "&OK", 2520, 5160, 1215, 375);
    Command2 = new platform::FormButton(this, "Command2", "&Cancel", 3960, 5160, 1215, 375);
    Command3 = new platform::FormButton(this, "Command3", "Update Images &Now", 120, 5160, 2175, 375);
    // Hidden from the start; its click handler is still connected below.
    Command3->setVisible(false);
    SetDefaultButton(Command1);
    SetCancelButton(Command2);

    // Ticking or clearing the box enables or disables the address, the three frequency choices,
    // the wait caption and the bar as one group.
    connect(Check1, &platform::FormCheckBox::Click, this, &IntUpdate::EnableUpdateControls);
    connect(VScroll1, &platform::FormScrollBar::Change, this, &IntUpdate::ShowUpdateWait);
    connect(Command1, &QPushButton::clicked, this, &IntUpdate::SaveWebUpdateSettings);
    // Cancel closes the window without writing any setting.
    connect(Command2, &QPushButton::clicked, this, &IntUpdate::Unload);
    connect(Command3, &QPushButton::clicked, this, &IntUpdate::UpdateImagesNow);

    // Runs last, because it sets values on controls that must already be built.
    LoadWebUpdateSettings();
}

void IntUpdate::LoadWebUpdateSettings() {
    const saver::SettingsState& settings = context_.saver.settings;
    platform::CentreOnScreen(this);

    // Only 1 means on; any other stored value shows the box clear.
    Check1->SetValue(settings.IntUpdateFlag == 1 ? 1 : 0);

    Text1->setText(saver::UpdateAddressBoxText(settings.IntUpdateLoc));
    // Only the value 1 hides the address. A hidden box still holds the stored address, so OK
    // writes that address back unchanged.
    if (settings.HideUpdateUrl == 1) {
        Text1->setVisible(false);
        Label1->setVisible(false);
    }
    Text1->setEnabled(settings.IntUpdateFlag == 1);

    switch (settings.IntUpdateFreq) {
        case 1:
            Option1->SetValue(true);
            break;
        case 2:  // daily, as the wizard stores it
            Option2->SetValue(true);
            break;
        case 3:
            Option3->SetValue(true);
            break;
        // Any other stored frequency leaves Option1 chosen, as the constructor set it.
        default: break;
    }

    // The bar holds only 1 to 30 minutes; a stored value outside is shown at the nearer end.
    saver::ShowUpdateWait(*VScroll1, *ExpPeriod[0], std::clamp<int>(settings.IntUpdWait, kWaitMin, kWaitMax));
}

void IntUpdate::EnableUpdateControls() {
    saver::EnableControls({Text1, Option1, Option2, Option3, ExpPeriod[0], VScroll1}, Check1->Value() == 1);
}

void IntUpdate::ShowUpdateWait() { saver::FollowUpdateWait(*VScroll1, *ExpPeriod[0]); }

void IntUpdate::SaveWebUpdateSettings() {
    const std::string address = Text1->text().toStdString();
    // A refused address leaves the window open and changes no setting.
    if (!saver::UpdateAddressAccepted(address)) return;
    const bool noAddress = saver::IsEmptyWebAddress(address);

    saver::SettingsState& settings = context_.saver.settings;
    // Stores 1 only for a ticked box; any other box value stores 0.
    settings.IntUpdateFlag = static_cast<std::int16_t>(Check1->Value() == 1 ? 1 : 0);
    settings.IntUpdateLoc = address;
    // An empty address turns the update off, even when the box is ticked.
    if (noAddress) settings.IntUpdateFlag = 0;
    // If no choice is selected, the stored frequency stays as it was.
    if (Option1->Value())
        settings.IntUpdateFreq = 1;
    else if (Option2->Value())
        settings.IntUpdateFreq = 2;
    else if (Option3->Value())
        settings.IntUpdateFreq = 3;
    // The wait is parsed from the caption's leading number; for example, a caption of "15" stores
    // 15 minutes.
    settings.IntUpdWait = static_cast<std::int16_t>(platform::LeadingNumber(ExpPeriod[0]->Caption().toStdString()));
    // A single write, made only after every field has been set.
    saver::WriteIntUpdateSettings(settings, settings.WindowsDir, settings.AppName);
    Unload();
}

void IntUpdate::UpdateImagesNow() {
    // Does nothing when no update can run, so UpdateRunning is never set without a run window to
    // clear it.
    if (!saver::WebUpdatePossible(context_.saver.settings)) return;
    context_.UpdateRunning = -1;
    context_.state.intUpdStatus.Show(context_);
}

}  // namespace dialogs
