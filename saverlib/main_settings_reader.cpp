/*
 * Loads the main section of the file named AppName plus ".INI" in the given folder into the
 * context's SettingsState, with fallbacks and range limits for missing or bad values.
 * ReadMainSettings reads most keys, the user record and the images location. The other readers
 * take the effect flags and WPEnlargeFlag from the file with an empty folder, and the log settings
 * from dir.
 */
#include "platform/files/file_names.h"
#include "platform/runtime/number_text.h"
#include "saverlib/main_settings.h"
#include "saverlib/profile_keys.h"
#include "saverlib/user_record.h"

#include <algorithm>

namespace saver {

namespace {

constexpr std::int16_t kRandomEffect = 99;

// An effect number from 1 to kEffectCount, or kRandomEffect.
bool IsEffectChoice(std::int16_t option) { return (option >= 1 && option <= kEffectCount) || option == kRandomEffect; }

// Keys whose variable keeps its value when the key is missing.
void ReadKeptInteger(const std::string& file, const char* key, std::int16_t& variable) {
    // The variable's current value serves as the fallback, so a missing or non-numeric key leaves
    // it unchanged.
    variable = ReadKeyInteger(file, kMainSection, key, variable);
}

}  // namespace

// Three digits with leading zeros: entry 7 gives "Se007".
std::string EffectKey(int entry) { return "Se" + platform::Format(entry, "000"); }

std::string SettingsFileName(const SettingsState& settings, const std::string& dir) {
    return dir + settings.AppName + ".INI";
}

void ReadMainSettings(SaverContext& context, const std::string& dir) {
    SettingsState& s = context.settings;
    const std::string file = SettingsFileName(s, dir);
    const auto text = [&](const char* key) { return ReadKeyText(file, kMainSection, key); };
    const auto path = [&](const char* key) { return ReadKeyPath(file, kMainSection, key); };
    const auto integer = [&](const char* key, std::int16_t fallback) { return ReadKeyInteger(file, kMainSection, key, fallback); };

    s.HomeDir = path("HomeDir");
    s.LeftLabel = text("LeftLabel");
    s.RightLabel = text("RightLabel");
    ReadKeptInteger(file, "CapCode", s.CapCode);
    ReadKeptInteger(file, "InstDiskCount", s.InstDiskCount);
    s.DataSpace = ReadKeyLong(file, kMainSection, "DataSpace", s.DataSpace);
    ReadUserRecord(context.user, s);

    ReadImagesLocation(s, dir);
    // Picture paths are the folder and a name joined, so the folder always ends in the separator.
    s.ImageDir = !s.ImagesLocation.empty() ? s.ImagesLocation : path("ImgDir");
    if (s.ImageDir.empty())
        s.ImageDir = s.WindowsDir;
    else if (s.ImageDir.back() != platform::kPathSeparator)
        s.ImageDir += platform::kPathSeparator;

    s.SeOption = integer("SeOption", 2);
    // Any value outside the effect choices falls back to effect 2.
    if (!IsEffectChoice(s.SeOption)) s.SeOption = 2;
    // Held in range here so that the timer products made from them cannot overflow.
    s.DelayFactor = std::clamp<std::int16_t>(integer("DelayFactor", 5), 1, 10);
    s.DelayOption = std::max<std::int16_t>(integer("DelayOption", 8), 2);
    s.UseDemoImgs = integer("UseDemoImgs", 0);
    s.ImgOrder = integer("ImgOrder", 1);
    s.NT4Flag = integer("NT4_Flag", 0);
    s.WPCreateDate = text("WPCreateDate");
    s.WPCreateType = integer("WPCreateType", 0);
    s.EnlargeImage = integer("EnlargeImage", 0);
    s.OsVer = text("OSVER");
    s.IntUpdateFlag = integer("IntUpdateFlag", 0);
    s.DisableIntUpdate = integer("DisableIntUpdate", 0);
    s.IntUpdateLoc = path("IntUpdateLoc");
    s.IntUpdateFreq = integer("IntUpdateFreq", 1);
    s.IntUpdWait = integer("IntUpdWait", 2);
    s.IntUpdateDate = text("IntUpdateDate");
    s.HideUpdateUrl = integer("HideUpdateUrl", 0);
    s.VideoReversePlay = integer("VideoReversePlay", 0);
    s.SkipTitleImage = integer("SkipTitleImage", 0);
    s.FlashFileName = path("FlashFileName");
    // FlashMode is not read from a key: it is -1 whenever a flash file is named, else 0.
    s.FlashMode = s.FlashFileName.empty() ? 0 : -1;
    s.HideEffectsList = integer("HideEffectsList", 0);
}

void ReadImagesLocation(SettingsState& settings, const std::string& dir) {
    settings.ImagesLocation = ReadKeyPath(SettingsFileName(settings, dir), kMainSection, "SSImagesLocation");
}

void ReadEffectFlags(SettingsState& settings) {
    const std::string file = SettingsFileName(settings, "");
    int count = 0;
    int last = 0;
    for (int i = 0; i < kEffectCount; ++i) {
        const std::string value = ReadKeyText(file, kMainSection, EffectKey(i));
        // An empty or non-numeric key leaves that entry's flag as it was; only flags equal to -1
        // count as enabled.
        if (value.empty()) continue;
        const std::optional<std::int16_t> flag = platform::TextToInteger(value);
        if (!flag) continue;
        settings.EffectFlags[static_cast<std::size_t>(i)] = *flag;
        if (*flag == -1) {
            ++count;
            last = i;
        }
    }
    settings.EnabledEffectCount = static_cast<std::int16_t>(count);
    // Several enabled effects mean the random choice, and exactly one means that effect numbered
    // from 1, so only Se004 on gives SeOption 5. None falls back to effect 2, counted as one
    // enabled effect.
    if (count >= 2) {
        settings.SeOption = kRandomEffect;
    } else if (count == 1) {
        settings.SeOption = static_cast<std::int16_t>(last + 1);
    } else {
        settings.SeOption = 2;
        settings.EnabledEffectCount = 1;
    }
}

void ReadWPEnlargeFlag(SettingsState& settings) {
    settings.WPEnlargeFlag = ReadKeyInteger(SettingsFileName(settings, ""), kMainSection, "WPEnlargeFlag", 0);
}

void ReadLogSettings(SettingsState& settings, const std::string& dir) {
    const std::string file = SettingsFileName(settings, dir);
    settings.LogDirPath = ReadKeyPath(file, kMainSection, "LogDirPath");
    settings.LogOption = ReadKeyInteger(file, kMainSection, "LogOption", 0);
}

}  // namespace saver
