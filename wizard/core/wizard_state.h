#pragma once
// The wizard's module state, one struct per module, owned by the program's context. Numbers start
// at 0 and texts empty, as when the program starts.
#include "saverlib/records_state.h"
#include "saverlib/settings_state.h"
#include "saverlib/sound_state.h"

#include <array>
#include <cstdint>
#include <string>

namespace wizard {

// Set by the start-up of the welcome page.
struct StartupState {
    std::string WindowsDir;  // with a trailing separator; the wizard settings file lives here
    std::string HomeDir;     // with a trailing separator; the project's files live here
    std::string WizardDir;   // HomeDir without its last 6 characters
    std::int16_t SupportFileCount = 0;
    std::int32_t SupportFileSize = 0;
    std::int16_t WallpaperConfirmed = 0;  // -1 once the wallpaper in memory is the project's
    std::int16_t FolderChoicesRead = 0;   // -1 once the image page's stored choices were read
    saver::ProjectRecord Project;
    // The picture project's name and installation folder while a projector road names its own.
    std::int16_t PictureProjectKept = 0;  // -1 while they are kept
    std::string PictureSaverName;
    std::string PictureInstallDir;
};

// The saver settings that the pages collect, mirrored in the wizard settings file.
struct PageSettingsState {
    std::string ImageDir;
    std::string ImagesLocation;
    std::int16_t SeOption = 0;
    std::array<std::int16_t, saver::kEffectCount> EffectFlags{};  // -1 = effect type (index + 1) enabled
    std::int16_t DelayFactor = 0;
    std::int16_t DelayOption = 0;
    std::int16_t ImgOrder = 0;
    std::int16_t WPCreateType = 0;
    std::int16_t WPTileOption = 0;
    std::int16_t WPEnlargeFlag = 0;
    std::string WPFileName;
    std::int16_t EnlargeImage = 0;
    std::int16_t IntUpdateFlag = 0;
    std::string IntUpdateLoc;
    std::int16_t IntUpdateFreq = 0;
    std::int16_t IntUpdWait = 0;
    std::int16_t HideUpdateUrl = 0;
    std::int16_t SilentInstallation = 0;
    std::int16_t VideoReversePlay = 0;
    std::int16_t SkipTitleImage = 0;
    std::int16_t HideEffectsList = 0;
    std::string FlashFileName;
    std::int16_t LockImgsOnInst = 0;
    // The road's modes, chosen on the image-folder page.
    std::int16_t ImagesOnly = 0;  // -1: a package of the pictures alone
    std::int16_t FlashMode = 0;   // -1: a projector program instead of the picture show
    std::string FlashExeDir;      // the projector program's folder
};

// What the image-folder page counts and the destination page and the build share.
struct BuildState {
    std::string BuildDir;
    std::string DestDir;
    std::string OutputFileName;
    std::int16_t CurFile = 0;
    std::int16_t CurDisk = 0;
    std::int16_t Building = 0;     // -1 while a build runs
    std::int16_t CancelBuild = 0;  // -1 once Cancel asked the build to stop
    std::int16_t DiskEstimateRaised = 0;
    std::int32_t DiskCount = 0;
    std::int16_t ImageCount = 0;
    std::int64_t ImageBytes = 0;
    std::int16_t SetupFileNumber = 0;  // the setup list's next File number
    std::int64_t BuildFreeBytes = 0;   // what the build folder's medium still holds; -1 unknown
};

// The sound choices of the sound dialog.
inline constexpr std::size_t kSoundEntryCount = 200;
struct SoundListState {
    // Entries 0 .. SoundCount - 1 are in use (the sound dialog's 1 .. SoundCount).
    std::array<std::string, kSoundEntryCount> SoundImageName;
    std::array<std::string, kSoundEntryCount> SoundFileName;  // bare name
    std::array<std::string, kSoundEntryCount> SoundFolder;    // with its trailing separator
    std::array<std::int16_t, kSoundEntryCount> SoundLoopFlag{};
    std::int16_t SoundCount = 0;  // entries in use; 1 while an all-images sound is chosen
    std::string AllImagesSound;   // full path of the sound for all images, or empty
    std::string AllImagesSoundFolder;
    std::string AllImagesSoundName;
    std::int16_t SoundOff = 0;    // 1: the saver plays no sound
};

struct WizardContext {
    StartupState startup;
    PageSettingsState settings;
    SoundListState sound;
    BuildState build;
    saver::ImageTextRecord TextRecord;  // the texts of one image, or of all images
};

}  // namespace wizard
