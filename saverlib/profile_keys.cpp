/*
 * Reads and writes single keys of settings files through the platform profile calls. Each value is
 * read whole; text values are then cut to kKeyCharacters, and paths are not cut. KeyBatch stages
 * writes on a ProfileBatch and reports any failure once, at Commit.
 */
#include "saverlib/profile_keys.h"

#include "platform/files/profile_file.h"
#include "platform/forms/message_box.h"
#include "platform/runtime/number_text.h"
#include "saverlib/text_routines.h"

#include <limits>

namespace saver {

namespace {

constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();

// Cut at the first NUL, then to at most 80 characters.
std::string KeyText(std::string_view value) { return FirstCharacters(TrimAtNull(value), kKeyCharacters); }

}  // namespace

std::string ReadKeyText(const std::string& file, std::string_view section, std::string_view key) {
    return KeyText(platform::ReadProfileString(section, key, kWhole, file));
}

std::string ReadKeyPath(const std::string& file, std::string_view section, std::string_view key) {
    return TrimAtNull(platform::ReadProfileString(section, key, kWhole, file));
}

std::int16_t ReadKeyInteger(const std::string& file, std::string_view section, std::string_view key, std::int16_t fallback) {
    // The number is read from the cut text, and anything TextToInteger rejects yields fallback.
    return platform::TextToInteger(ReadKeyText(file, section, key)).value_or(fallback);
}

std::string ReadKeyPath(const platform::ProfileBatch& file, std::string_view section, std::string_view key) {
    return TrimAtNull(file.Read(section, key, kWhole));
}

std::int16_t ReadKeyInteger(const platform::ProfileBatch& file, std::string_view section, std::string_view key, std::int16_t fallback) {
    return platform::TextToInteger(KeyText(file.Read(section, key, kWhole))).value_or(fallback);
}

std::int32_t ReadKeyLong(const std::string& file, std::string_view section, std::string_view key, std::int32_t fallback) {
    return platform::TextToLong(ReadKeyText(file, section, key)).value_or(fallback);
}

namespace {

bool SayWriteFailed() {
    platform::ShowMessage("Error while writing profile string", platform::MessageButtons::Ok);
    return false;
}

}  // namespace

bool WriteKey(const std::string& file, std::string_view section, std::string_view key, std::string_view value) {
    // The message shows only when the write fails; SayWriteFailed then makes the result false.
    return platform::WriteProfileString(section, key, value, file) || SayWriteFailed();
}

bool WriteKeyNumber(const std::string& file, std::string_view section, std::string_view key, std::int32_t value) {
    return WriteKey(file, section, key, platform::NumberText(value));
}

void KeyBatch::Write(std::string_view section, std::string_view key, std::string_view value) {
    // The write runs before the flag is checked, so every key is attempted, and one failure keeps
    // written_ false until Commit.
    written_ = file_.Write(section, key, value) && written_;
}

void KeyBatch::WriteNumber(std::string_view section, std::string_view key, std::int32_t value) {
    Write(section, key, platform::NumberText(value));
}

bool KeyBatch::Commit() {
    const bool committed = file_.Commit();
    // False, with a single message, when the replacement or any earlier write failed.
    return (committed && written_) || SayWriteFailed();
}

}  // namespace saver
