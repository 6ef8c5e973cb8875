/*
 * Reads the wizard settings file in the Windows folder: packaging keys, saver settings mirrored by
 * the pages, and sound and text keys. Plain keys go through saver::ReadKeyInteger and ReadKeyPath.
 * Sound and text reads borrow the engine's readers by handing them a SaverContext whose AppName
 * points them at the wizard's file. WizardSoundKeys keeps one such context and the file read once
 * for a folder's many images. A sound flag read depends on the image-sound read having filled
 * AllImagesSound first.
 */
#include "wizard/core/wizard_settings.h"

#include "platform/runtime/number_text.h"
#include "saverlib/main_settings.h"
#include "saverlib/profile_keys.h"
#include "saverlib/sound_sections.h"
#include "saverlib/text_routines.h"
#include "saverlib/text_sections.h"
#include "wizard/core/saver_key_writers.h"

namespace wizard {

namespace {

constexpr std::int16_t kRandomEffect = 99;
// The home folder's own name: "\" and five characters.
constexpr int kHomeFolderNameLength = 6;

// The valid SeOption values: one effect type 1 .. kEffectCount, or kRandomEffect, which
// ReadEffectFlags picks when two or more effects are enabled.
bool IsEffectChoice(std::int16_t option) {
    return (option >= 1 && option <= saver::kEffectCount) || option == kRandomEffect;
}

// The engine's sound and text readers name their file dir & AppName & ".INI"; the wizard's file
// takes its place. No image folder goes before a sound: the wizard keeps full paths.
saver::SaverContext WizardFileContext() {
    saver::SaverContext context;
    context.settings.AppName = kWizardSection;
    return context;
}

}  // namespace

std::string PackagingKey(const StartupState& startup, const std::string& key) {
    return saver::ReadKeyPath(WizardSettingsFile(startup.WindowsDir), kWizardSection, key);
}

std::string WizardSettingsFile(const std::string& windowsDir) { return windowsDir + "pelmora.ini"; }

void ReadHomeDirKey(StartupState& startup) {
    startup.HomeDir = PackagingKey(startup, "home_dir");
    // Goes negative for a value shorter than six characters and is passed to CutAtLength as it
    // stands. Example: "C:\Savers\Proj1\" (16 characters) gives 10, leaving "C:\Savers\".
    int length = static_cast<int>(startup.HomeDir.size()) - kHomeFolderNameLength;
    startup.WizardDir = saver::CutAtLength(startup.HomeDir, length);
}

std::int16_t ReadFileCount(const StartupState& startup) {
    // An absent key or a non-number gives 0 through value_or; the same holds for FILESIZE below.
    return platform::TextToInteger(PackagingKey(startup, "FILECOUNT")).value_or(0);
}

std::int32_t ReadFileSize(const StartupState& startup) {
    return platform::TextToLong(PackagingKey(startup, "FILESIZE")).value_or(0);
}

std::string SupportFileKey(std::size_t n) { return "SUPFILE" + std::to_string(n); }
std::string SupportSizeKey(std::size_t n) { return "SUPSIZE" + std::to_string(n); }

std::string ReadSupportFileName(const StartupState& startup, std::int16_t n) {
    return PackagingKey(startup, "SUPFILE" + platform::Format(n, "##"));
}

void ReadWizardSettings(PageSettingsState& s, const std::string& dir) {
    const std::string file = WizardSettingsFile(dir);
    const auto integer = [&](const char* key, std::int16_t fallback) {
        return saver::ReadKeyInteger(file, kWizardSection, key, fallback);
    };
    // The fallback 2 covers a missing key; a stored value outside the effect choices is forced to
    // 2 by the next line.
    s.SeOption = integer("SeOption", 2);
    if (!IsEffectChoice(s.SeOption)) s.SeOption = 2;
    s.DelayFactor = integer("DelayFactor", 5);
    s.DelayOption = integer("DelayOption", 8);
    s.ImgOrder = integer("ImgOrder", 1);
    s.WPCreateType = integer("WPCreateType", 0);
    s.WPTileOption = integer("WPTileOption", 0);
    s.EnlargeImage = integer("EnlargeImage", 0);
    s.IntUpdateFlag = integer("IntUpdateFlag", 0);
    s.IntUpdateLoc = saver::ReadKeyPath(file, kWizardSection, "IntUpdateLoc");
    s.IntUpdateFreq = integer("IntUpdateFreq", 1);
    s.IntUpdWait = integer("IntUpdWait", 2);
    s.HideUpdateUrl = integer("HideUpdateUrl", 0);
    s.SilentInstallation = integer("SilentInstallation", 0);
    s.VideoReversePlay = integer("VideoReversePlay", 0);
    s.SkipTitleImage = integer("SkipTitleImage", 0);
    s.HideEffectsList = integer("HideEffectsList", 0);
}

bool ReadImageFolderChoices(PageSettingsState& s, const std::string& windowsDir, const std::string& homeDir) {
    const std::string file = WizardSettingsFile(windowsDir);
    const auto integer = [&](const char* key) { return saver::ReadKeyInteger(file, kWizardSection, key, 0); };
    // An empty or missing ImgDir keeps the folder already held in s.
    if (std::string folder = saver::ReadKeyPath(file, kWizardSection, "ImgDir"); !folder.empty()) s.ImageDir = std::move(folder);
    s.EnlargeImage = integer("EnlargeImage");
    s.VideoReversePlay = integer("VideoReversePlay");
    s.WPCreateType = integer("WPCreateType");
    s.WPTileOption = integer("WPTileOption");
    s.WPEnlargeFlag = integer("WPEnlargeFlag");
    // WPFileName comes from the saver's own key file in the home folder, under the saver's
    // section, not from the wizard's file.
    s.WPFileName = saver::ReadKeyPath(KeyFileName(homeDir, kSaverName), kSaverName, "WPFileName");
    // Example: no stored file name but WPCreateType 1 still counts as a wallpaper.
    return !s.WPFileName.empty() || s.WPCreateType != 0;
}

void ReadPictureProject(StartupState& startup) {
    const std::string file = WizardSettingsFile(startup.WindowsDir);
    // Only exactly -1 counts as kept; any other stored number becomes 0.
    startup.PictureProjectKept = saver::ReadKeyInteger(file, kWizardSection, "PictureProjectKept", 0) == -1 ? -1 : 0;
    startup.PictureSaverName = saver::ReadKeyPath(file, kWizardSection, "PictureSaverName");
    startup.PictureInstallDir = saver::ReadKeyPath(file, kWizardSection, "PictureInstallDir");
}

void ReadEffectFlags(PageSettingsState& settings) {
    // A bare name: the profile layer looks it up in the Windows folder.
    const std::string file = WizardSettingsFile("");
    int count = 0;
    int last = 0;
    for (int i = 0; i < saver::kEffectCount; ++i) {
        std::int16_t& flag = settings.EffectFlags[static_cast<std::size_t>(i)];
        // A missing key reads -1, which enables the effect, so a file with no Se keys enables
        // every effect.
        flag = saver::ReadKeyInteger(file, kWizardSection, saver::EffectKey(i), -1);
        if (flag == -1) {
            ++count;
            last = i;
        }
    }
    // Example: only index 3 enabled gives SeOption 4 (type = index + 1), none enabled gives 2, and
    // two or more give 99.
    settings.SeOption = count >= 2 ? kRandomEffect : static_cast<std::int16_t>(count == 1 ? last + 1 : 2);
}

void ReadImagesLocation(PageSettingsState& settings, const std::string& dir) {
    settings.ImagesLocation = saver::ReadKeyPath(WizardSettingsFile(dir), kWizardSection, "SSImagesLocation");
}

namespace {

// From is a folder the file is in, or the file read once.
template <class From>
std::string ImageSoundFrom(saver::SaverContext& context, SoundListState& sound, const From& from, const std::string& imageName) {
    std::string path;
    // The engine's reader fills path and leaves the all-images sound in context.sound. Copying it
    // out lets the caller tell an all-images sound from a per-image one.
    saver::ReadImageSound(context, from, imageName, path);
    sound.AllImagesSound = context.sound.AllImagesSound;
    return path;
}

template <class From>
std::int16_t SoundFlagFrom(saver::SaverContext& context, const SoundListState& sound, const From& from, const std::string& imageName) {
    // The flag reader chooses between the all-images key and imageName's key by this field, so the
    // image-sound read must come first.
    context.sound.AllImagesSound = sound.AllImagesSound;
    std::int16_t flag = 0;
    saver::ReadSoundFlag(context, from, imageName, flag);
    return flag;
}

}  // namespace

std::string ReadImageSound(SoundListState& sound, const std::string& dir, const std::string& imageName) {
    // A fresh context and a new file read on each call; WizardSoundKeys avoids this repetition for
    // many images.
    saver::SaverContext context = WizardFileContext();
    return ImageSoundFrom(context, sound, dir, imageName);
}

std::int16_t ReadSoundFlag(const SoundListState& sound, const std::string& dir, const std::string& imageName) {
    saver::SaverContext context = WizardFileContext();
    return SoundFlagFrom(context, sound, dir, imageName);
}

// One context for all the reads: it is large, and only its settings and its all-images sound count.
WizardSoundKeys::WizardSoundKeys(const std::string& dir) : file_(WizardSettingsFile(dir)), context_(WizardFileContext()) {}

std::string WizardSoundKeys::ReadImageSound(SoundListState& sound, const std::string& imageName) {
    return ImageSoundFrom(context_, sound, file_, imageName);
}

std::int16_t WizardSoundKeys::ReadSoundFlag(const SoundListState& sound, const std::string& imageName) {
    return SoundFlagFrom(context_, sound, file_, imageName);
}

void ReadTextRecord(saver::ImageTextRecord& TextRecord, const std::string& dir, const std::string& imageName) {
    saver::SaverContext context = WizardFileContext();
    // The engine's reader leaves its result in context.sound.TextRecord, which is copied out
    // whole.
    saver::ReadTextRecord(context, dir, imageName);
    TextRecord = context.sound.TextRecord;
}

void ReadTextGroup(saver::ImageTextRecord& TextRecord, const std::string& dir, const std::string& prefix) {
    const saver::SaverContext context = WizardFileContext();
    // The engine's own file naming is used, so this is the same file ReadTextRecord reads through
    // the wizard context.
    const std::string file = saver::SettingsFileName(context.settings, dir);
    TextRecord.CommonTextFlag = saver::ReadKeyInteger(file, saver::kTextSection, "CommonTextFlag", 0);
    // The group is read whatever CommonTextFlag holds; the caller picks the prefix.
    saver::ReadTextGroup(file, prefix, TextRecord);
}

}  // namespace wizard
