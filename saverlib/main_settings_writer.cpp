#include "platform/runtime/clock.h"
#include "saverlib/main_settings.h"
#include "saverlib/profile_keys.h"

namespace saver {

namespace {

std::string EngineFile(const SettingsState& settings) { return SettingsFileName(settings, settings.WindowsDir); }

bool WriteMainNumber(const SettingsState& settings, const char* key, std::int32_t value) {
    return WriteKeyNumber(EngineFile(settings), kMainSection, key, value);
}

std::string Today() { return platform::DateText(platform::CurrentClock().Now()); }

}  // namespace

bool WriteDelayFactor(const SettingsState& settings) { return WriteMainNumber(settings, "DelayFactor", settings.DelayFactor); }

bool WriteDelayOption(const SettingsState& settings) { return WriteMainNumber(settings, "DelayOption", settings.DelayOption); }

bool WriteEnlargeImage(const SettingsState& settings) {
    // Named with a lower-case extension; file names match without regard to case.
    return WriteKeyNumber(settings.WindowsDir + settings.AppName + ".ini", kMainSection, "EnlargeImage", settings.EnlargeImage);
}

bool WriteImgDir(const SettingsState& settings) { return WriteKey(EngineFile(settings), kMainSection, "ImgDir", settings.ImageDir); }

bool WriteImgOrder(const SettingsState& settings) { return WriteMainNumber(settings, "ImgOrder", settings.ImgOrder); }

bool WriteSeOption(const SettingsState& settings) { return WriteMainNumber(settings, "SeOption", settings.SeOption); }

bool WriteEffectFlags(const SettingsState& settings) {
    bool written = true;
    for (int i = 0; i < kEffectCount; ++i)
        written = WriteMainNumber(settings, EffectKey(i).c_str(), settings.EffectFlags[static_cast<std::size_t>(i)]) && written;
    return written;
}

bool WriteWPCreateDate(const SettingsState& settings) { return WriteKey(EngineFile(settings), kMainSection, "WPCreateDate", Today()); }

bool WriteWPCreateType(const SettingsState& settings) { return WriteMainNumber(settings, "WPCreateType", settings.WPCreateType); }

bool WriteWPEnlargeFlag(const SettingsState& settings) { return WriteMainNumber(settings, "WPEnlargeFlag", settings.WPEnlargeFlag); }

bool WriteIntUpdateDate(const std::string& dir, const std::string& name) {
    return WriteKey(dir + name + ".INI", kMainSection, "IntUpdateDate", Today());
}

bool WriteIntUpdateSettings(const SettingsState& settings, const std::string& dir, const std::string& name) {
    const std::string file = dir + name + ".INI";
    bool written = WriteKeyNumber(file, kMainSection, "IntUpdateFlag", settings.IntUpdateFlag);
    written = WriteKeyNumber(file, kMainSection, "IntUpdateFreq", settings.IntUpdateFreq) && written;
    written = WriteKey(file, kMainSection, "IntUpdateLoc", settings.IntUpdateLoc) && written;
    return WriteKeyNumber(file, kMainSection, "IntUpdWait", settings.IntUpdWait) && written;
}

}  // namespace saver
