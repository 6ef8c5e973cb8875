#pragma once
// Readers and one-key writers of the settings file's main section.
#include "saverlib/profile_keys.h"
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

// A batch of writes on the engine's own settings file: the settings dialog's keys go there and
// reach the file with one replacement when the caller commits it.
KeyBatch EngineKeys(const SettingsState& settings);
void WriteDelayFactor(KeyBatch& keys, const SettingsState& settings);
void WriteDelayOption(KeyBatch& keys, const SettingsState& settings);
void WriteEnlargeImage(KeyBatch& keys, const SettingsState& settings);
void WriteImgDir(KeyBatch& keys, const SettingsState& settings);
void WriteImgOrder(KeyBatch& keys, const SettingsState& settings);
void WriteSeOption(KeyBatch& keys, const SettingsState& settings);
void WriteEffectFlags(KeyBatch& keys, const SettingsState& settings);

// The one-key writers of the engine's own file say whether every key held; a key that failed has
// shown its message, and a group goes on with its next key.
bool WriteWPCreateDate(const SettingsState& settings);
bool WriteWPCreateType(const SettingsState& settings);
bool WriteWPEnlargeFlag(const SettingsState& settings);
bool WriteIntUpdateDate(const std::string& dir, const std::string& name);
bool WriteIntUpdateSettings(const SettingsState& settings, const std::string& dir, const std::string& name);

}  // namespace saver
