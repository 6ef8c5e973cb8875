#pragma once
// The scrambling of some record texts: a repeating XOR with the record key.
#include "saverlib/settings_state.h"

#include <string>
#include <string_view>

namespace saver {

inline constexpr std::string_view kDefaultRecordKey = "tavromk";

// Byte i of text XOR byte (i mod key length) of key, in place; applied twice it restores the
// text. An empty key leaves the text as it is.
void ScrambleField(std::string& text, std::string_view key);

// The record key: key "RecordKey" of the main section of settingsFile, the built-in key when
// that is missing or empty.
std::string ReadRecordKey(const std::string& settingsFile);

// The engine's record key, from its settings file in the Windows folder.
std::string RecordKey(const SettingsState& settings);

}  // namespace saver
