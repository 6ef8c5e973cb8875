/*
 * Builds the default-settings page, where the wizard chooses the saver's transition effects,
 * speed, display time, image order and hide-effects option. It keeps these in the shared settings
 * and in both settings files. The constructor lays out the frames, hands the effect boxes to
 * EffectBoxControls over the shared EffectFlags, wires the bars and buttons, and then loads the
 * page. The speed bar and the order options write into the settings as they change. Display time,
 * first-image skip, effects and the hide flag are taken from the controls only when storing. Next
 * and Back both store, and they move only if every key write held.
 */
#include "wizard/pages/options_page.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_frame.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_scroll_bar.h"
#include "platform/forms/twips.h"
#include "platform/runtime/number_text.h"
#include "wizard/core/page_value_ranges.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/wizard_settings.h"
#include "wizard/pages/key_write_check.h"
#include "wizard/pages/navigation.h"

namespace wizard {

namespace {

using platform::FormLabel;

constexpr int kWidth = 8205;
constexpr int kHeight = 4980;
// The display time as Load shows it and as a move of the bar shows it.
const char* const kLoadTimeMask = "         ###";
// The two masks differ in length and in digit places, so the same value can be laid out
// differently after a load than after a move of the bar.
const char* const kChangeTimeMask = "          ##";

// Converts the std::string from Format into the QString that SetCaption takes.
QString Text(const std::string& text) { return QString::fromStdString(text); }

// Builds a label at the given place and then sets its caption, for labels created without one.
FormLabel* CaptionedLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top) {
    auto* label = new FormLabel(parent, name, left, top);
    label->SetCaption(caption);
    return label;
}

}  // namespace

Options::Options(PagesContext& context)
    : FormWindow("Options", "Default Screen Saver Settings", kWidth, kHeight), context_(context) {
    Frame6 = new platform::FormFrame(this, "Frame6", " Transition Effects  ", 480, 120, 7215, 2535);
    // The effect boxes work over the shared EffectFlags; Check2 is one of those boxes, kept under
    // the page's own member name.
    EffectBoxes = new saver::EffectBoxControls(Frame6, saver::EffectBoxCaptions::Wizard, context_.wizard.settings.EffectFlags);
    Check2 = EffectBoxes->Check2;
    // The frame's edge leaves the caption one word's room at its design place: a line each.
    HideEffects_CheckBox = new platform::FormCheckBox(Frame6, "HideEffects_CheckBox", "Hide\nEffects", 6240, 1950, 945, 480);
    HideEffects_CheckBox->setToolTip("If checked, the screen saver settings will not allow the user to select the effects.");

    Frame4 = new platform::FormFrame(this, "Frame4", " Transition Speed  ", 600, 2880, 1935, 1095);
    Label3 = CaptionedLabel(Frame4, "Label3", "Fast", 120, 360);
    // The speed bar starts at its minimum; LoadSettingsPage then sets the stored DelayFactor.
    HScroll2 = new platform::FormScrollBar(Frame4, "HScroll2", Qt::Horizontal, 120, 600, 1695, 255, kMinTransitionSpeed,
                                           kMaxTransitionSpeed, kMinTransitionSpeed);
    Label2 = CaptionedLabel(Frame4, "Label2", "Slow", 1440, 360);

    Frame3[0] = new platform::FormFrame(this, "Frame3(0)", "    Display Time    ", 2880, 2880, 1935, 1095);
    // DispTime[0] only shows the display-time bar's value; StoreSettingsPage reads the bar, not
    // this caption.
    DispTime[0] = new FormLabel(Frame3[0], "DispTime(0)", 240, 300);
    DispTime[0]->setFixedSize(platform::TwipsToPixels(855), platform::TwipsToPixels(285));
    DispTime[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DispTime[0]->setStyleSheet("background: white; border: 1px solid gray;");
    Label1[0] = CaptionedLabel(Frame3[0], "Label1(0)", "Seconds", 1200, 330);
    HScroll1[0] = new platform::FormScrollBar(Frame3[0], "HScroll1(0)", Qt::Horizontal, 120, 660, 1695, 255, kMinDisplayTime,
                                              kMaxDisplayTime, kMinDisplayTime);

    Frame5 = new platform::FormFrame(this, "Frame5", "       Image Ordering        ", 5040, 2760, 2535, 1335);
    Ord_Alpha_Opt = new platform::FormOptionButton(Frame5, "Ord_Alpha_Opt", "Alphabetical", 240, 300, 2055, 255);
    Ord_Rand_Opt = new platform::FormOptionButton(Frame5, "Ord_Rand_Opt", "Random", 240, 600, 2055, 255);
    SkipTitle = new platform::FormCheckBox(Frame5, "SkipTitle", "Display 1st Image once", 240, 900, 2175, 255);

    Label4 = CaptionedLabel(this, "Label4", "Select  the default screen saver settings.", 120, 4200);
    Label5 = CaptionedLabel(this, "Label5", "These settings can also be changed through the ", 120, 4440);
    Label6 = CaptionedLabel(this, "Label6", "control panel after the screen saver is installed.", 120, 4680);
    Command1 = new platform::FormButton(this, "Command1", "< &Back", 3960, 4320, 1215, 375);
    OK_button = new platform::FormButton(this, "OK_button", "&Next >", 5280, 4320, 1215, 375);
    Cancel_button = new platform::FormButton(this, "Cancel_button", "&Cancel", 6720, 4320, 1215, 375);
    SetDefaultButton(OK_button);
    SetCancelButton(Cancel_button);

    connect(HScroll1[0], &platform::FormScrollBar::Change, this, &Options::ShowDisplayTime);
    // The speed goes into DelayFactor as soon as the bar moves, so it reaches the shared state
    // even when the page is left by Cancel, though no file is written then.
    connect(HScroll2, &platform::FormScrollBar::Change, this,
            [this] { context_.wizard.settings.DelayFactor = static_cast<std::int16_t>(HScroll2->value()); });
    // The order options set ImgOrder at once; only alphabetical order enables SkipTitle.
    connect(Ord_Alpha_Opt, &platform::FormOptionButton::Click, this, &Options::SelectAlphabeticalOrder);
    connect(Ord_Rand_Opt, &platform::FormOptionButton::Click, this, &Options::SelectRandomOrder);
    connect(OK_button, &QPushButton::clicked, this, &Options::SaveSettingsPage);
    connect(Command1, &QPushButton::clicked, this, &Options::BackFromSettingsPage);
    // Cancel unloads without writing either settings file.
    connect(Cancel_button, &QPushButton::clicked, this, &Options::Unload);

    // Loading runs inside the constructor, so the page opens showing the stored settings.
    LoadSettingsPage();
}

void Options::LoadSettingsPage() {
    platform::CentreOnScreen(this);
    PageSettingsState& settings = context_.wizard.settings;
    // The wizard's file and the effect flags are read again on each load, replacing what the
    // shared state held.
    ReadWizardSettings(settings, context_.wizard.startup.WindowsDir);
    ReadEffectFlags(settings);
    // A stored value the bars cannot show is brought inside their ranges rather than ending the wizard.
    KeepPageSettingsInRange(settings);

    // The boxes and bars are filled only after clamping, so each value shown is inside its
    // control's range.
    EffectBoxes->LoadEffectBoxes();
    HScroll2->setValue(settings.DelayFactor);
    HScroll1[0]->setValue(settings.DelayOption);
    // The caption is written from the stored value with the load mask, not from the bar.
    DispTime[0]->SetCaption(Text(platform::Format(settings.DelayOption, kLoadTimeMask)));
    if (settings.ImgOrder == 1) {
        Ord_Alpha_Opt->SetValue(true);
        SkipTitle->SetValue(settings.SkipTitleImage);
    } else {
        // Random order clears SkipTitle on screen only; the next store then writes 0 for
        // SkipTitleImage.
        Ord_Rand_Opt->SetValue(true);
        SkipTitle->SetValue(0);
    }
    HideEffects_CheckBox->SetValue(settings.HideEffectsList);
}

// Each move of the bar reformats the caption from the bar's value with the change mask.
void Options::ShowDisplayTime() { DispTime[0]->SetCaption(Text(platform::Format(HScroll1[0]->value(), kChangeTimeMask))); }

void Options::SelectAlphabeticalOrder() {
    context_.wizard.settings.ImgOrder = 1;
    SkipTitle->setEnabled(true);
}

void Options::SelectRandomOrder() {
    context_.wizard.settings.ImgOrder = 2;
    SkipTitle->setEnabled(false);
}

// Next stores first and stays on the page if any write failed.
void Options::SaveSettingsPage() {
    if (!StoreSettingsPage()) return;
    ShowTextsPage(context_);
    Unload();
}

bool Options::StoreSettingsPage() {
    PageSettingsState& s = context_.wizard.settings;
    const StartupState& startup = context_.wizard.startup;
    const std::string& home = startup.HomeDir;
    const std::string& windows = startup.WindowsDir;
    // The control values go into the shared settings before any file write, so they stay in memory
    // even when a write fails.
    s.DelayOption = static_cast<std::int16_t>(HScroll1[0]->value());
    s.SkipTitleImage = static_cast<std::int16_t>(s.ImgOrder == 1 && SkipTitle->Value() == 1 ? 1 : 0);
    s.SeOption = EffectBoxes->SaveEffectBoxes();
    s.HideEffectsList = static_cast<std::int16_t>(HideEffects_CheckBox->Value() == 1 ? 1 : 0);
    using Writer = bool (*)(const PageSettingsState&, const std::string&, const std::string&);
    // toSaver writes to the saver's file in HomeDir and toWizard to the wizard's file in
    // WindowsDir; each reports its own failure through KeysHeld.
    const auto toSaver = [&](Writer writer) { return KeysHeld(writer(s, home, kSaverName), home, kSaverName); };
    const auto toWizard = [&](Writer writer) { return KeysHeld(writer(s, windows, kWizardName), windows, kWizardName); };
    // both writes the saver's file before the wizard's, and fails as soon as either write does.
    const auto both = [&](Writer writer) { return toSaver(writer) && toWizard(writer); };
    // The first-image choice goes to the wizard's file first.
    return both(WriteDelayOption) && both(WriteDelayFactor) && both(WriteImgOrder) &&
           toWizard(WriteSkipTitleImage) && toSaver(WriteSkipTitleImage) && both(WriteSeOption) && both(WriteEffectFlags) &&
           both(WriteHideEffectsList);
}

// Back keeps what the page shows, as Next does.
void Options::BackFromSettingsPage() {
    // Back stores the same keys and, if they all held, returns to the internet-update page.
    if (!StoreSettingsPage()) return;
    ShowInternetUpdatePage(context_);
    Unload();
}

// IntUpdate's Next button moves here.
void ShowDefaultSettingsPage(PagesContext& context) { context.forms.Show<Options>(context); }

}  // namespace wizard
