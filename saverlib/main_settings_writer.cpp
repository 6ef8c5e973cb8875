#include "platform/runtime/clock.h"
#include "saverlib/main_settings.h"
#include "saverlib/profile_keys.h"

namespace saver {

namespace {

std::string EngineFile(const SettingsState& settings) { return SettingsFileName(settings, settings.WindowsDir); }

void WriteMainNumber(const SettingsState& settings, const char* key, std::int32_t value) {
    WriteKeyNumber(EngineFile(settings), kMainSection, key, value);
}

std::string Today() { return platform::DateText(platform::CurrentClock().Now()); }

}  // namespace

void WriteDelayFactor(const SettingsState& settings) { WriteMainNumber(settings, "DelayFactor", settings.DelayFactor); }

void WriteDelayOption(const SettingsState& settings) { WriteMainNumber(settings, "DelayOption", settings.DelayOption); }

void WriteEnlargeImage(const SettingsState& settings) {
    // Named with a lower-case extension; file names match without regard to case.
    WriteKeyNumber(settings.WindowsDir + settings.AppName + ".ini", kMainSection, "EnlargeImage", settings.EnlargeImage);
}

void WriteImgDir(const SettingsState& settings) { WriteKey(EngineFile(settings), kMainSection, "ImgDir", settings.ImageDir); }

void WriteImgOrder(const SettingsState& settings) { WriteMainNumber(settings, "ImgOrder", settings.ImgOrder); }

void WriteSeOption(const SettingsState& settings) { WriteMainNumber(settings, "SeOption", settings.SeOption); }

void WriteEffectFlags(const SettingsState& settings) {
    for (int i = 0; i < kEffectCount; ++i)
        WriteMainNumber(settings, EffectKey(i).c_str(), settings.EffectFlags[static_cast<std::size_t>(i)]);
}

void WriteWPCreateDate(const SettingsState& settings) { WriteKey(EngineFile(settings), kMainSection, "WPCreateDate", Today()); }

void WriteWPCreateType(const SettingsState& settings) { WriteMainNumber(settings, "WPCreateType", settings.WPCreateType); }

void WriteWPEnlargeFlag(const SettingsState& settings) { WriteMainNumber(settings, "WPEnlargeFlag", settings.WPEnlargeFlag); }

void WriteIntUpdateDate(const std::string& dir, const std::string& name) {
    WriteKey(dir + name + ".INI", kMainSection, "IntUpdateDate", Today());
}

void WriteIntUpdateSettings(const SettingsState& settings, const std::string& dir, const std::string& name) {
    const std::string file = dir + name + ".INI";
    WriteKeyNumber(file, kMainSection, "IntUpdateFlag", settings.IntUpdateFlag);
    WriteKeyNumber(file, kMainSection, "IntUpdateFreq", settings.IntUpdateFreq);
    WriteKey(file, kMainSection, "IntUpdateLoc", settings.IntUpdateLoc);
    WriteKeyNumber(file, kMainSection, "IntUpdWait", settings.IntUpdWait);
}

}  // namespace saver
