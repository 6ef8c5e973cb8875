/*
 * Writes main-section keys to the settings file in WindowsDir, either staged in a KeyBatch that
 * the caller commits or one key at a time. The Internet-update writers take their own folder and
 * name instead. Date keys get today's date text from the platform clock.
 */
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

// The batch only collects writes; nothing reaches the file until the caller commits it.
KeyBatch EngineKeys(const SettingsState& settings) { return KeyBatch(EngineFile(settings)); }

void WriteDelayFactor(KeyBatch& keys, const SettingsState& settings) { keys.WriteNumber(kMainSection, "DelayFactor", settings.DelayFactor); }

void WriteDelayOption(KeyBatch& keys, const SettingsState& settings) { keys.WriteNumber(kMainSection, "DelayOption", settings.DelayOption); }

void WriteEnlargeImage(KeyBatch& keys, const SettingsState& settings) {
    keys.WriteNumber(kMainSection, "EnlargeImage", settings.EnlargeImage);
}

void WriteImgDir(KeyBatch& keys, const SettingsState& settings) { keys.Write(kMainSection, "ImgDir", settings.ImageDir); }

void WriteImgOrder(KeyBatch& keys, const SettingsState& settings) { keys.WriteNumber(kMainSection, "ImgOrder", settings.ImgOrder); }

void WriteSeOption(KeyBatch& keys, const SettingsState& settings) { keys.WriteNumber(kMainSection, "SeOption", settings.SeOption); }

void WriteEffectFlags(KeyBatch& keys, const SettingsState& settings) {
    // Writes all kEffectCount entries, under the same Se keys that ReadEffectFlags reads.
    for (int i = 0; i < kEffectCount; ++i) keys.WriteNumber(kMainSection, EffectKey(i), settings.EffectFlags[static_cast<std::size_t>(i)]);
}

bool WriteWPCreateDate(const SettingsState& settings) { return WriteKey(EngineFile(settings), kMainSection, "WPCreateDate", Today()); }

bool WriteWPCreateType(const SettingsState& settings) { return WriteMainNumber(settings, "WPCreateType", settings.WPCreateType); }

bool WriteWPEnlargeFlag(const SettingsState& settings) { return WriteMainNumber(settings, "WPEnlargeFlag", settings.WPEnlargeFlag); }

bool WriteIntUpdateDate(const std::string& dir, const std::string& name) {
    return WriteKey(dir + name + ".INI", kMainSection, "IntUpdateDate", Today());
}

bool WriteIntUpdateSettings(const SettingsState& settings, const std::string& dir, const std::string& name) {
    // Each write is made first and its result joined afterwards, so a failed key does not stop the
    // later ones. The result is false when any of the four failed.
    const std::string file = dir + name + ".INI";
    bool written = WriteKeyNumber(file, kMainSection, "IntUpdateFlag", settings.IntUpdateFlag);
    written = WriteKeyNumber(file, kMainSection, "IntUpdateFreq", settings.IntUpdateFreq) && written;
    written = WriteKey(file, kMainSection, "IntUpdateLoc", settings.IntUpdateLoc) && written;
    return WriteKeyNumber(file, kMainSection, "IntUpdWait", settings.IntUpdWait) && written;
}

}  // namespace saver
