/*
 * Loads and stores the user record file. Decoding and encoding share one field layout.
 * ReadUserRecord decodes the file and then runs ScrambleTexts on the four texts with the record
 * key. WriteUserRecord runs ScrambleTexts on a copy, encodes it and replaces the file whole.
 * SetSaverPassword changes only the record in memory, so a write must follow for the change to
 * reach the file.
 */
#include "saverlib/user_record.h"

#include "platform/files/file_names.h"
#include "platform/files/whole_file.h"
#include "platform/forms/message_box.h"
#include "platform/runtime/password_hash.h"
#include "saverlib/field_scramble.h"
#include "saverlib/record_codec.h"

#include <filesystem>

namespace saver {

namespace {

// The file holds a password hash: only its owner may read it.
constexpr mode_t kUserRecordPermissions = 0600;

// One layout drives both decoding and encoding, so the field order here is the order in the file;
// reordering it changes the file format.
constexpr auto kUserRecordLayout = [](auto& record, auto& fields) {
    fields.Text(record.ReservedText1);
    fields.Text(record.ReservedText2);
    fields.Text(record.ReservedText3);
    fields.Text(record.SaverPassword);
    fields.Integer(record.PasswordProtect);
};

// PasswordProtect is an integer and is left out of the scrambling.
void ScrambleTexts(UserRecordState& record, std::string_view key) {
    for (std::string* text : {&record.ReservedText1, &record.ReservedText2, &record.ReservedText3, &record.SaverPassword})
        ScrambleField(*text, key);
}

}  // namespace

std::optional<UserRecordState> DecodeUserRecord(std::string_view bytes) {
    return DecodeRecord<UserRecordState>(bytes, kUserRecordLayout);
}

std::optional<std::string> EncodeUserRecord(const UserRecordState& record) {
    return EncodeRecord(record, kUserRecordLayout);
}

std::string UserRecordFileName(const SettingsState& settings) {
    return platform::ResolveFileName(settings.WindowsDir + settings.AppName + ".dat");
}

void ReadUserRecord(UserRecordState& user, const SettingsState& settings) {
    const std::string path = UserRecordFileName(settings);
    const platform::WholeFile file = platform::ReadWholeFile(path);
    // Only a missing file resets user; a file that exists but cannot be read falls through to the
    // message below.
    if (file.state == platform::WholeFile::State::Missing) {
        user = {};
        return;
    }
    std::optional<UserRecordState> record;
    if (file.state == platform::WholeFile::State::Read) record = DecodeUserRecord(file.bytes);
    // Every other read state, and bytes too short for the record, end here with user unchanged.
    if (!record) {
        platform::ShowMessage("Can not read user record file - " + std::filesystem::path(path).filename().string());
        return;
    }
    ScrambleTexts(*record, RecordKey(settings));
    user = std::move(*record);
}

bool WriteUserRecord(const UserRecordState& user, const SettingsState& settings) {
    // Scrambling works on a copy, so the caller's record keeps its plain texts.
    UserRecordState stored = user;
    ScrambleTexts(stored, RecordKey(settings));
    const std::optional<std::string> bytes = EncodeUserRecord(stored);
    return bytes && platform::ReplaceFileAtomically(UserRecordFileName(settings), *bytes, kUserRecordPermissions);
}

bool SetSaverPassword(UserRecordState& user, std::string_view password) {
    if (password.empty()) {
        user.SaverPassword.clear();
        return true;
    }
    std::string hash = platform::HashPassword(password);
    // An empty hash means hashing failed, and the old SaverPassword is kept.
    if (hash.empty()) return false;
    user.SaverPassword = std::move(hash);
    return true;
}

}  // namespace saver
