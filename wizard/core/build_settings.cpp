#include "wizard/core/build_settings.h"

#include "wizard/core/image_sounds_and_texts.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/wizard_settings.h"

namespace wizard {

namespace {

using MainKeyWriter = bool (*)(const PageSettingsState&, const std::string&, const std::string&);

constexpr MainKeyWriter kMainKeyWriters[] = {
    WriteDelayOption,       WriteDelayFactor,   WriteImgOrder,         WriteSkipTitleImage, WriteSeOption,
    WriteEffectFlags,       WriteHideEffectsList, WriteIntUpdateSettings, WriteFlashFileName, WriteWPFileName,
    WriteWPCreateType,      WriteWPTileOption,  WriteWPEnlargeFlag,    WriteEnlargeImage,   WriteImagesLocation,
    WriteVideoReversePlay,  WriteSilentInstallation, WriteLockImgsOnInst,
};

}  // namespace

std::string WriteBuildSettings(WizardContext& wizard, const std::function<void()>& pumpEvents) {
    const std::string& home = wizard.startup.HomeDir;
    const std::string project = KeyFileName(home, kSaverName);
    if (!WriteImageSoundsAndTexts(wizard, wizard.settings.ImageDir, pumpEvents)) return project;
    if (!WriteSoundFileCount(wizard.sound, home)) return project;
    wizard.settings.LockImgsOnInst = 0;
    if (!WriteLockImgsOnInst(wizard.settings, wizard.startup.WindowsDir, kSaverName))
        return KeyFileName(wizard.startup.WindowsDir, kSaverName);
    bool written = true;
    for (MainKeyWriter writer : kMainKeyWriters) written = writer(wizard.settings, home, kSaverName) && written;
    return written ? std::string() : project;
}

}  // namespace wizard
