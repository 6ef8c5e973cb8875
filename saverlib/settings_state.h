#pragma once
// The engine's settings variables: the main section of the settings file and what is derived
// from it. They start as empty texts and zero numbers and live for the whole process.
#include <array>
#include <cstdint>
#include <string>

namespace saver {

inline constexpr int kEffectCount = 25;

struct SettingsState {
    std::string WindowsDir;  // with a trailing separator
    std::string AppName;     // the engine file's base name; every settings file is named after it

    std::string HomeDir;
    std::string LeftLabel;
    std::string RightLabel;
    std::int16_t CapCode = 0;
    std::int16_t InstDiskCount = 0;
    std::int32_t DataSpace = 0;
    std::string ImagesLocation;
    std::string ImageDir;
    std::int16_t SeOption = 0;
    std::int16_t DelayFactor = 0;
    std::int16_t DelayOption = 0;
    std::int16_t UseDemoImgs = 0;
    std::int16_t ImgOrder = 0;
    std::int16_t NT4Flag = 0;
    std::string WPCreateDate;
    std::int16_t WPCreateType = 0;
    std::int16_t EnlargeImage = 0;
    std::string OsVer;
    std::int16_t IntUpdateFlag = 0;
    std::int16_t DisableIntUpdate = 0;
    std::string IntUpdateLoc;
    std::int16_t IntUpdateFreq = 0;
    std::int16_t IntUpdWait = 0;
    std::string IntUpdateDate;
    std::int16_t HideUpdateUrl = 0;
    std::int16_t VideoReversePlay = 0;
    std::int16_t SkipTitleImage = 0;
    std::string FlashFileName;
    std::int16_t FlashMode = 0;
    std::int16_t HideEffectsList = 0;

    std::array<std::int16_t, kEffectCount> EffectFlags{};  // -1 = effect type (index + 1) enabled
    std::int16_t EnabledEffectCount = 0;
    std::int16_t WPEnlargeFlag = 0;
    std::string LogDirPath;
    std::int16_t LogOption = 0;
};

}  // namespace saver
