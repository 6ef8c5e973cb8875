/*
 * Shows the wallpaper dialog for one picture and stores its four choices: whether this picture
 * becomes the wallpaper when the saver is installed, a daily random wallpaper, tiling, and
 * enlarging. LoadWallpaperDialog fills the preview and boxes from the wizard settings.
 * SaveWallpaperSettings puts the boxes back into those settings and writes them to the saver's
 * file in HomeDir, and all but the file name to the wizard's file in WindowsDir. It closes only
 * when both files held.
 */
#include "wizard/pages/set_wp_dialog.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/twips.h"
#include "saverlib/forms/preview_pane.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/wizard_settings.h"
#include "wizard/pages/key_write_check.h"

#include <QLabel>

namespace wizard {

namespace {

using platform::FormButton;
using platform::FormCheckBox;
using platform::FormLabel;
using platform::kButtonHeight;
using platform::kButtonWidth;

// kRightColumn is 120 + 3120 + 180 = 3420 and kRightWidth is 6660 − 3420 − 120 = 3120, so the
// boxes fill the width right of the preview frame.
constexpr int kWidth = 6660;
constexpr int kHeight = 3660;
constexpr int kMargin = 120;
constexpr int kFrameWidth = 3120;
constexpr int kFrameHeight = 2535;
constexpr saver::PreviewArea kPictTemp{.left = 172, .top = 240, .width = 2775, .height = 2175};
constexpr int kRightColumn = kMargin + kFrameWidth + 180;
constexpr int kRightWidth = kWidth - kRightColumn - kMargin;
constexpr int kBoxHeight = 255;

// Any stored value other than 1 shows unticked.
int Flag(std::int16_t value) { return value == 1 ? 1 : 0; }

}  // namespace

SetWP::SetWP(PagesContext& context, PageImage image)
    : FormWindow("SetWP", "Wallpaper Settings", kWidth, kHeight, Border::FixedDialog), context_(context), image_(std::move(image)) {
    Frame2 = new saver::PreviewPane(this, "Frame2", QString(), kMargin, kMargin - 60, kFrameWidth, kFrameHeight, kPictTemp);
    Label1 = new FormLabel(Frame2, "Label1", "No Image Selected.", 0, 1170);
    Label1->SetLeftTwips((kFrameWidth - Label1->WidthTwips()) / 2);

    // Check3 has no caption; Label3, 300 twips to its right, carries its wrapped text, and the
    // Tiled and Enlarge boxes sit under it at the same indent.
    Check3 = new FormCheckBox(this, "Check3", QString(), kRightColumn, kMargin, 255, kBoxHeight);
    Label3 = new FormLabel(this, "Label3", "Install this image as Wallpaper when the screen saver is installed.", kRightColumn + 300,
                       kMargin);
    Label3->WrapWithinTwips(kRightWidth - 300);
    Check1 = new FormCheckBox(this, "Check1", "Tiled", kRightColumn + 300, 720, kRightWidth - 300, kBoxHeight);
    Check4 = new FormCheckBox(this, "Check4", "Enlarge to fit the screen", kRightColumn + 300, 1005, kRightWidth - 300, kBoxHeight);
    Check2 = new FormCheckBox(this, "Check2", "Create random Wallpaper daily.", kRightColumn, 1440, kRightWidth, kBoxHeight);
    Label2 = new FormLabel(this, "Label2", "These Wallpaper settings will be applied to the screen saver being created.", kRightColumn,
                       1860);
    Label2->WrapWithinTwips(kRightWidth);

    Command2 = new FormButton(this, "Command2", "Cancel", kWidth - kMargin - kButtonWidth, 3120, kButtonWidth, kButtonHeight);
    Command1 = new FormButton(this, "Command1", "OK", kWidth - 2 * kMargin - 2 * kButtonWidth, 3120, kButtonWidth, kButtonHeight);
    SetDefaultButton(Command1);
    SetCancelButton(Command2);
    connect(Command1, &FormButton::clicked, this, &SetWP::SaveWallpaperSettings);
    connect(Command2, &FormButton::clicked, this, &SetWP::Unload);
    LoadWallpaperDialog();
}

void SetWP::LoadWallpaperDialog() {
    const PageSettingsState& settings = context_.wizard.settings;
    platform::CentreOnScreen(this);
    // The no-image label shows only when the image is not a picture.
    Label1->setVisible(false);
    // Only a picture can be the desktop wallpaper: no clip, no projector program.
    if (!image_.IsPicture()) {
        Check3->setEnabled(false);
        Label3->setEnabled(false);
        Label1->setVisible(true);
        Frame2->ClearPreview();
    } else {
        Frame2->ShowImagePreview(image_.Path());
    }
    Check2->SetValue(settings.WPCreateType == 1 ? 1 : 0);
    // A box that cannot be changed never shows ticked.
    Check3->SetValue(Check3->isEnabled() && settings.WPFileName == image_.name ? 1 : 0);
    Check1->SetValue(Flag(settings.WPTileOption));
    Check4->SetValue(Flag(settings.WPEnlargeFlag));
}

void SetWP::SaveWallpaperSettings() {
    PageSettingsState& settings = context_.wizard.settings;
    const StartupState& startup = context_.wizard.startup;
    const bool install = Check3->isEnabled() && Check3->Value() == 1;
    // The name is checked only when it is about to be stored; a name that fails stops the save
    // before anything is written.
    if (install && !image_.NameFitsKeysOrSay(KeyUse::All)) return;
    // Whenever the box is unticked or disabled, the stored name is cleared, even if it named a
    // different picture.
    settings.WPFileName = install ? image_.name : "";
    // The file name goes to the saver's file only; the other three settings go to both files.
    bool saverWritten = WriteWPFileName(settings, startup.HomeDir, kSaverName);
    settings.WPCreateType = Check2->Value() == 1 ? 1 : 0;
    // Each write call comes before && so it runs even after an earlier write failed, and the
    // result stays false once any write has failed.
    saverWritten = WriteWPCreateType(settings, startup.HomeDir, kSaverName) && saverWritten;
    bool wizardWritten = WriteWPCreateType(settings, startup.WindowsDir, kWizardName);
    settings.WPTileOption = static_cast<std::int16_t>(Check1->Value());
    saverWritten = WriteWPTileOption(settings, startup.HomeDir, kSaverName) && saverWritten;
    wizardWritten = WriteWPTileOption(settings, startup.WindowsDir, kWizardName) && wizardWritten;
    settings.WPEnlargeFlag = static_cast<std::int16_t>(Check4->Value());
    saverWritten = WriteWPEnlargeFlag(settings, startup.HomeDir, kSaverName) && saverWritten;
    wizardWritten = WriteWPEnlargeFlag(settings, startup.WindowsDir, kWizardName) && wizardWritten;
    // The saver's file is checked first; if that check fails, || skips the wizard check. The
    // settings in memory keep the new values either way.
    if (!KeysHeld(saverWritten, startup.HomeDir, kSaverName) || !KeysHeld(wizardWritten, startup.WindowsDir, kWizardName)) return;
    // Set only after both files held.
    context_.wizard.startup.WallpaperConfirmed = -1;
    Unload();
}

void ShowWallpaperDialog(PagesContext& context, const PageImage& image) { context.forms.Show<SetWP>(context, image); }

}  // namespace wizard
