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

void WriteDelayFactor(const SettingsState& settings);
void WriteDelayOption(const SettingsState& settings);
void WriteEnlargeImage(const SettingsState& settings);
void WriteImgDir(const SettingsState& settings);
void WriteImgOrder(const SettingsState& settings);
void WriteSeOption(const SettingsState& settings);
void WriteEffectFlags(const SettingsState& settings);
void WriteWPCreateDate(const SettingsState& settings);
void WriteWPCreateType(const SettingsState& settings);
void WriteWPEnlargeFlag(const SettingsState& settings);
void WriteIntUpdateDate(const std::string& dir, const std::string& name);
void WriteIntUpdateSettings(const SettingsState& settings, const std::string& dir, const std::string& name);

}  // namespace saver
