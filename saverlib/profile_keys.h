#pragma once
// How every key of every settings file is read and written: one key at a time, through an
// 81-character buffer cut at the first NUL (paths and addresses whole); an empty value means
// "missing". The buffer counts characters, not bytes, so an accented value reads as long as
// a plain one.
#include "platform/files/profile_batch.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace saver {

// What one read of a value holds: the buffer less its NUL.
inline constexpr std::size_t kKeyCharacters = 80;

std::string ReadKeyText(const std::string& file, std::string_view section, std::string_view key);
// A folder, file or address: a cut one would name something else.
std::string ReadKeyPath(const std::string& file, std::string_view section, std::string_view key);

// The key's number, or fallback when it is missing, empty, not a number or out of range.
std::int16_t ReadKeyInteger(const std::string& file, std::string_view section, std::string_view key, std::int16_t fallback);
std::int32_t ReadKeyLong(const std::string& file, std::string_view section, std::string_view key, std::int32_t fallback);

// The same reads from a file read once, for many keys of it.
std::string ReadKeyPath(const platform::ProfileBatch& file, std::string_view section, std::string_view key);
std::int16_t ReadKeyInteger(const platform::ProfileBatch& file, std::string_view section, std::string_view key, std::int16_t fallback);

// Writes one key and says whether the write held; a failed write also shows "Error while writing
// profile string", so that a caller may go on with its next key.
bool WriteKey(const std::string& file, std::string_view section, std::string_view key, std::string_view value);
// The number in the settings form: " 5", "-1".
bool WriteKeyNumber(const std::string& file, std::string_view section, std::string_view key, std::int32_t value);

// Keys of one settings file written with one replacement of it, however large the file is. A
// failed write shows "Error while writing profile string" once, when the keys are committed.
class KeyBatch {
public:
    explicit KeyBatch(const std::string& file) : file_(file) {}

    void Write(std::string_view section, std::string_view key, std::string_view value);
    void WriteNumber(std::string_view section, std::string_view key, std::int32_t value);
    // Replaces the file when the writes changed it; false, after the message, when a write or the
    // replacement failed.
    bool Commit();

private:
    platform::ProfileBatch file_;
    bool written_ = true;
};

}  // namespace saver
