// The settings dialog's Load and the controls that follow the settings while it is open.
#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_frame.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_scroll_bar.h"
#include "platform/forms/message_box.h"
#include "platform/runtime/number_text.h"
#include "saver/dialogs/options_layout.h"
#include "saver/dialogs/options_window.h"
#include "saverlib/main_settings.h"
#include "saverlib/profile_keys.h"
#include "saverlib/project_record.h"
#include "saverlib/sound_sections.h"
#include "saverlib/text_routines.h"

#include <algorithm>

namespace dialogs {

namespace {

constexpr const char* kColourDepthWarning =
    "Your display property is set to 256 colors or less."
    "Not all transition effects will work with this setting."
    "The wallpaper image may also experience color distortion."
    "You can increase the display color property from the Control Panel.";

// The bar's Change and Load show the time with masks one blank apart.
constexpr std::string_view kChangeTimeMask = "          ##";
constexpr std::string_view kLoadTimeMask = "         ###";

QString DisplayTimeText(int seconds, std::string_view mask) { return QString::fromStdString(platform::Format(seconds, mask)); }

// A check box takes a stored flag; anything but 1 leaves it clear.
int CheckValue(std::int16_t flag) { return flag == 1 ? 1 : 0; }

}  // namespace

void Options::LoadSettingsDialog() {
    saver::SaverContext& saver = context_.saver;
    saver::SettingsState& settings = saver.settings;
    platform::CentreOnScreen(this);

    settings.WindowsDir = saver::GetWindowsDir();
    saver::ReadMainSettings(saver, settings.WindowsDir);
    if (layout_.warnsOfColourDepth && context_.ColorDepthBits <= 8) platform::ShowMessage(kColourDepthWarning);

    if (settings.NT4Flag == -1)
        for (QWidget* control : std::initializer_list<QWidget*>{Frame2, SetProt, SetPass}) {
            control->setEnabled(false);
            control->hide();
        }
    SetProt->SetValue(CheckValue(saver.user.PasswordProtect));
    SetPass->setEnabled(saver.user.PasswordProtect == 1);

    EffectBoxes->LoadEffectBoxes();
    HScroll2->setValue(settings.DelayFactor);

    // The reader keeps the time at 2 or more; a longer one than the bar allows is held at its end,
    // so that the user can mend it here.
    settings.DelayOption = std::min(settings.DelayOption, static_cast<std::int16_t>(HScroll1_0->maximum()));
    HScroll1_0->setValue(settings.DelayOption);
    DispTime_0->SetCaption(DisplayTimeText(settings.DelayOption, kLoadTimeMask));

    (settings.ImgOrder == 1 ? Ord_Alpha_Opt : Ord_Rand_Opt)->SetValue(true);

    saver::ReadSoundOff(saver, settings.WindowsDir);
    Check3->SetValue(CheckValue(saver.sound.SoundOff));
    saver::ReadSoundFileCount(saver, settings.WindowsDir);
    Check3->setVisible(saver.sound.SoundFileCount != 0);

    ShowSettingsTexts();
    EnlargeImageCheck->SetValue(CheckValue(settings.EnlargeImage));
    Command6->setVisible(settings.DisableIntUpdate != 1);
    ShowMakerLines();

    if (layout_.shrinksWithoutLines &&
        std::all_of(SettingsLines.begin(), SettingsLines.end() - 1, [](const platform::FormLabel* line) { return line->Caption().isEmpty(); }))
        SetHeightTwips(HeightTwips() - kShrinkWithoutLines);

    context_.state.SettingsDialogOpen = -1;
}

void Options::ShowSettingsTexts() {
    saver::ProjectRecord& project = context_.saver.Project;
    saver::MakeCaptions(project);

    // Stacked before the captions come, so each line has the height of one empty line.
    for (std::size_t k = 1; k < SettingsLines.size(); ++k) {
        const platform::FormLabel* above = SettingsLines[k - 1];
        platform::MoveInTwips(SettingsLines[k], above->LeftTwips(), above->TopTwips() + above->HeightTwips() + kLineGap);
    }
    QFont bold = SettingsLines[0]->font();
    bold.setBold(true);
    SettingsLines[0]->setFont(bold);
    for (platform::FormLabel* line : SettingsLines) line->show();
    for (std::size_t k = 0; k < SettingsLines.size(); ++k)
        if (IsLinkLine(context_.saver, project.SettingsCaptions[k])) ShowAsLink(SettingsLines[k], layout_.linkPointer);

    const QWidget* box = layout_.centresLinesOnDisplayFrame ? static_cast<QWidget*>(Frame1) : Picture1;
    for (std::size_t k = 0; k < SettingsLines.size(); ++k) {
        platform::FormLabel* line = SettingsLines[k];
        line->SetCaption(QString::fromStdString(project.SettingsCaptions[k]));
        line->FitWithinTwips(layout_.linesRoomRight - layout_.linesRoomLeft);
        // Centred on its box as far as the band lets it be.
        const int centred = platform::LeftTwips(box) + platform::WidthTwips(box) / 2 - line->WidthTwips() / 2;
        line->SetLeftTwips(std::clamp(centred, layout_.linesRoomLeft, layout_.linesRoomRight - line->WidthTwips()));
    }
}

// The maker's fixed line and web address are the installation's own settings.
void Options::ShowMakerLines() {
    const std::string file = saver::SettingsFileName(context_.saver.settings, context_.saver.settings.WindowsDir);
    const std::string line = saver::ReadKeyText(file, saver::kMainSection, "MakerLine");
    Label4->SetCaption(QString::fromStdString(saver::DoubleAmpersands(line)));
    Label4->setVisible(!line.empty());
    const std::string address = saver::ReadKeyPath(file, saver::kMainSection, "MakerUrl");
    Label12->SetCaption(QString::fromStdString(address));
    Label12->setVisible(!address.empty());
}

void Options::ShowDisplayTime() { DispTime_0->SetCaption(DisplayTimeText(HScroll1_0->value(), kChangeTimeMask)); }

}  // namespace dialogs
