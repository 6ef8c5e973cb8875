/*
 * Reads the record key from a settings file, falling back to the built-in key, and XORs record
 * text with it byte by byte.
 */
#include "saverlib/field_scramble.h"

#include "saverlib/main_settings.h"
#include "saverlib/profile_keys.h"

namespace saver {

void ScrambleField(std::string& text, std::string_view key) {
    if (key.empty()) return;
    // The key repeats over the text: with a 3-byte key, text byte 4 is XORed with key byte 1.
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ key[i % key.size()]);
}

std::string ReadRecordKey(const std::string& settingsFile) {
    std::string key = ReadKeyText(settingsFile, kMainSection, "RecordKey");
    return key.empty() ? std::string(kDefaultRecordKey) : key;
}

std::string RecordKey(const SettingsState& settings) {
    return ReadRecordKey(SettingsFileName(settings, settings.WindowsDir));
}

}  // namespace saver
