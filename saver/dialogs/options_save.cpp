// The settings dialog's OK: every choice goes into the settings file, with one rewrite of it.
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_scroll_bar.h"
#include "platform/forms/message_box.h"
#include "platform/runtime/number_text.h"
#include "saver/dialogs/options_window.h"
#include "saverlib/forms/effect_box_controls.h"
#include "saverlib/main_settings.h"
#include "saverlib/sound_sections.h"
#include "saverlib/user_record.h"

namespace dialogs {

void Options::SaveSettingsDialog() {
    saver::SaverContext& saver = context_.saver;
    saver::SettingsState& settings = saver.settings;

    // The bar's value is checked against the bar's own range. A value outside it shows a message
    // and returns before anything is stored, and the window stays open.
    const int seconds = HScroll1_0->value();
    if (seconds < HScroll1_0->minimum() || seconds > HScroll1_0->maximum()) {
        platform::ShowMessage("Invalid Display Time Entered - " + platform::NumberText(seconds));
        return;
    }
    settings.DelayOption = static_cast<std::int16_t>(seconds);
    // The writes below only collect keys into the batch; the settings file is rewritten once, at
    // Commit.
    saver::KeyBatch keys = saver::EngineKeys(settings);
    saver::WriteDelayOption(keys, settings);
    saver::WriteDelayFactor(keys, settings);

    // Protection is stored as on only when it is ticked and a password is already set; ticked with
    // an empty password stores 0.
    saver.user.PasswordProtect = SetProt->Value() == 1 && !saver.user.SaverPassword.empty() ? 1 : 0;
    // The record writer reports nothing itself; the other keys are written all the same.
    if (!saver::WriteUserRecord(saver.user, settings)) platform::ShowMessage("Error while writing user record");

    saver::WriteImgOrder(keys, settings);
    // The effect boxes are read into SeOption before it is written.
    settings.SeOption = EffectBoxes->SaveEffectBoxes();
    saver::WriteSeOption(keys, settings);
    saver::WriteEffectFlags(keys, settings);
    saver::WriteImgDir(keys, settings);

    settings.EnlargeImage = static_cast<std::int16_t>(EnlargeImageCheck->Value());
    saver::WriteEnlargeImage(keys, settings);
    saver.sound.SoundOff = static_cast<std::int16_t>(Check3->Value());
    saver::WriteSoundOff(keys, saver);
    keys.Commit();

    // Unload comes after Commit; OnUnload then sets SettingsDialogOpen back to 0.
    Unload();
}

}  // namespace dialogs
