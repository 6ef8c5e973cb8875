/*
 * Loads and saves the project record, applying the field scramble with a key taken from a settings
 * location in the record file's own folder. Loading applies the scramble only to ReservedTextC,
 * after the library's load. Saving scrambles all three reserved texts in a copy, so the caller's
 * record keeps them plain.
 */
#include "wizard/core/project_record_file.h"

#include "platform/files/file_names.h"
#include "platform/files/whole_file.h"
#include "saverlib/field_scramble.h"
#include "saverlib/project_record.h"
#include "wizard/core/saver_key_writers.h"

#include <filesystem>

namespace wizard {

namespace {

// The engine's routines find the record key in WindowsDir & AppName & ".INI".
saver::SettingsState KeySettings(const std::string& path) {
    saver::SettingsState settings;
    // The folder part of path plus a separator, so that WindowsDir & AppName & ".INI" names the
    // GLOWMAR file beside the record.
    settings.WindowsDir = std::filesystem::path(path).parent_path().string() + platform::kPathSeparator;
    settings.AppName = kSaverName;
    return settings;
}

}  // namespace

void LoadProjectRecord(saver::ProjectRecord& Project, const std::string& path) {
    const saver::SettingsState settings = KeySettings(path);
    saver::LoadProjectRecord(Project, settings, path);
    saver::ScrambleField(Project.ReservedTextC, saver::RecordKey(settings));
}

bool SaveProjectRecord(const saver::ProjectRecord& Project, const std::string& path) {
    saver::ProjectRecord stored = Project;
    const std::string key = saver::RecordKey(KeySettings(path));
    for (std::string* text : {&stored.ReservedTextA, &stored.ReservedTextB, &stored.ReservedTextC})
        saver::ScrambleField(*text, key);
    std::optional<std::string> bytes = saver::EncodeProjectRecord(stored);
    if (!bytes) return false;

    const std::string file = platform::ResolveFileName(path);
    const platform::WholeFile old = platform::ReadWholeFile(file);
    // A longer old file keeps its tail: for a 300-byte old file and a 200-byte new record, the
    // result is the 200 new bytes followed by old bytes 200 to 299.
    if (old.state == platform::WholeFile::State::Read && old.bytes.size() > bytes->size())
        bytes->append(old.bytes, bytes->size());
    return platform::ReplaceFileAtomically(file, *bytes, old.permissions);
}

}  // namespace wizard
