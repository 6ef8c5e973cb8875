#include "saverlib/profile_keys.h"

#include "platform/files/profile_file.h"
#include "platform/forms/message_box.h"
#include "platform/runtime/number_text.h"
#include "saverlib/text_routines.h"

namespace saver {

std::string ReadKeyText(const std::string& file, std::string_view section, std::string_view key) {
    return TrimAtNull(platform::ReadProfileString(section, key, kKeyBufferSize, file));
}

std::int16_t ReadKeyInteger(const std::string& file, std::string_view section, std::string_view key, std::int16_t fallback) {
    return platform::TextToInteger(ReadKeyText(file, section, key)).value_or(fallback);
}

std::int32_t ReadKeyLong(const std::string& file, std::string_view section, std::string_view key, std::int32_t fallback) {
    return platform::TextToLong(ReadKeyText(file, section, key)).value_or(fallback);
}

bool WriteKey(const std::string& file, std::string_view section, std::string_view key, std::string_view value) {
    if (platform::WriteProfileString(section, key, value, file)) return true;
    platform::ShowMessage("Error while writing profile string", platform::MessageButtons::Ok);
    return false;
}

bool WriteKeyNumber(const std::string& file, std::string_view section, std::string_view key, std::int32_t value) {
    return WriteKey(file, section, key, platform::NumberText(value));
}

}  // namespace saver
