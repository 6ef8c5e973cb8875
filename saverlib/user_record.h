#pragma once
// The user record file WindowsDir & AppName & ".dat": three reserved texts, the saver password
// and the protection flag. The four texts are stored scrambled with the record key.
#include "saverlib/records_state.h"
#include "saverlib/settings_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace saver {

// The record's bytes as stored: no scrambling here. Decoding fails on bytes shorter than the
// record; bytes after it are ignored. Encoding fails on a text of more than 65535 bytes.
std::optional<UserRecordState> DecodeUserRecord(std::string_view bytes);
std::optional<std::string> EncodeUserRecord(const UserRecordState& record);

// The file's path; an existing file whose name differs only in case is the same file.
std::string UserRecordFileName(const SettingsState& settings);

// Reads the file into user; no file gives an empty password and flag 0. A file that cannot be read
// or is shorter than its record shows "Can not read user record file - " & its name and leaves
// user as it was.
void ReadUserRecord(UserRecordState& user, const SettingsState& settings);

// Replaces the file whole with user's record. False when it could not be written; nothing is shown.
[[nodiscard]] bool WriteUserRecord(const UserRecordState& user, const SettingsState& settings);

// Stores the hash of password (an empty password removes it); a candidate is checked with
// platform::PasswordMatchesHash against SaverPassword. False when no hash could be made; the old
// one then stays.
[[nodiscard]] bool SetSaverPassword(UserRecordState& user, std::string_view password);

}  // namespace saver
