/*
 * Writes the saver's settings into its key files at the end of a build. It writes image sounds and
 * texts, then the sound file count, then the install-lock key, then every main key through a table
 * of writer functions. For projector savers, the keys of skipped pages come from the wizard's
 * stored settings rather than the page state.
 */
#include "wizard/core/build_settings.h"

#include "wizard/core/image_sounds_and_texts.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/wizard_settings.h"

namespace wizard {

namespace {

using MainKeyWriter = bool (*)(const PageSettingsState&, const std::string&, const std::string&);

// Each writer takes the settings, the home folder and the saver name; keys are written in this
// order.
constexpr MainKeyWriter kMainKeyWriters[] = {
    WriteDelayOption,       WriteDelayFactor,   WriteImgOrder,         WriteSkipTitleImage, WriteSeOption,
    WriteEffectFlags,       WriteHideEffectsList, WriteIntUpdateSettings, WriteFlashFileName, WriteWPFileName,
    WriteWPCreateType,      WriteWPTileOption,  WriteWPEnlargeFlag,    WriteEnlargeImage,   WriteImagesLocation,
    WriteVideoReversePlay,  WriteSilentInstallation, WriteLockImgsOnInst,
};

// A projector saver's road skips the web-update and default-settings pages: their keys are the
// ones the wizard stored last, as those pages would load them, or the defaults.
PageSettingsState WithSkippedPagesKeys(const PageSettingsState& settings, const std::string& windowsDir) {
    // Only FlashMode -1 takes stored keys; any other mode returns the page state unchanged.
    if (settings.FlashMode != -1) return settings;
    PageSettingsState stored;
    ReadWizardSettings(stored, windowsDir);
    ReadEffectFlags(stored);
    PageSettingsState written = settings;
    written.DelayOption = stored.DelayOption;
    written.DelayFactor = stored.DelayFactor;
    written.ImgOrder = stored.ImgOrder;
    written.SkipTitleImage = stored.SkipTitleImage;
    written.SeOption = stored.SeOption;
    written.EffectFlags = stored.EffectFlags;
    written.HideEffectsList = stored.HideEffectsList;
    written.IntUpdateFreq = stored.IntUpdateFreq;
    written.IntUpdWait = stored.IntUpdWait;
    return written;
}

}  // namespace

std::string WriteBuildSettings(WizardContext& wizard, const std::function<void()>& pumpEvents) {
    const std::string& home = wizard.startup.HomeDir;
    const std::string project = KeyFileName(home, kSaverName);
    if (!WriteImageSoundsAndTexts(wizard, wizard.settings.ImageDir, pumpEvents)) return project;
    if (!WriteSoundFileCount(wizard.sound, home)) return project;
    // Set before the copy below, so the main writers also write 0 for this key.
    wizard.settings.LockImgsOnInst = 0;
    if (!WriteLockImgsOnInst(wizard.settings, wizard.startup.WindowsDir, kSaverName))
        return KeyFileName(wizard.startup.WindowsDir, kSaverName);
    const PageSettingsState settings = WithSkippedPagesKeys(wizard.settings, wizard.startup.WindowsDir);
    bool written = true;
    // The writer is called before && is evaluated, so every key is still written after one fails;
    // a failure reports the home key file.
    for (MainKeyWriter writer : kMainKeyWriters) written = writer(settings, home, kSaverName) && written;
    return written ? std::string() : project;
}

}  // namespace wizard
