#pragma once
// Readers and one-key writers of the settings file's main section.
#include "saverlib/saver_context.h"

#include <string>

namespace saver {

inline constexpr const char* kMainSection = "GLOWMAR";

// "Se000" to "Se024": the key of an effect entry.
std::string EffectKey(int entry);

// dir & AppName & ".INI"; dir ends in a separator (or is empty for the Windows folder).
std::string SettingsFileName(const SettingsState& settings, const std::string& dir);

void ReadMainSettings(SaverContext& context, const std::string& dir);
void ReadImagesLocation(SettingsState& settings, const std::string& dir);
void ReadEffectFlags(SettingsState& settings);
void ReadWPEnlargeFlag(SettingsState& settings);
void ReadLogSettings(SettingsState& settings, const std::string& dir);

// The one-key writers of the engine's own file say whether every key held; a key that failed has
// shown its message, and a group goes on with its next key.
bool WriteDelayFactor(const SettingsState& settings);
bool WriteDelayOption(const SettingsState& settings);
bool WriteEnlargeImage(const SettingsState& settings);
bool WriteImgDir(const SettingsState& settings);
bool WriteImgOrder(const SettingsState& settings);
bool WriteSeOption(const SettingsState& settings);
bool WriteEffectFlags(const SettingsState& settings);
bool WriteWPCreateDate(const SettingsState& settings);
bool WriteWPCreateType(const SettingsState& settings);
bool WriteWPEnlargeFlag(const SettingsState& settings);
bool WriteIntUpdateDate(const std::string& dir, const std::string& name);
bool WriteIntUpdateSettings(const SettingsState& settings, const std::string& dir, const std::string& name);

}  // namespace saver
