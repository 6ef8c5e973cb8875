#pragma once
// The project record file (".lir"): the saver's name, its About and Settings lines, their web
// links, the web-site shortcut and the installation folder. Written by the wizard, read by both.
#include "saverlib/records_state.h"
#include "saverlib/settings_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace saver {

// The record's bytes as stored (58 texts and 17 Integers; 150 bytes with every text empty): no
// scrambling here. Decoding fails on bytes shorter than the record and ignores bytes after it;
// encoding fails on a text of more than 65535 bytes. Captions are not part of the file.
std::optional<ProjectRecord> DecodeProjectRecord(std::string_view bytes);
std::optional<std::string> EncodeProjectRecord(const ProjectRecord& record);

// WindowsDir & AppName & ".lir", the engine's copy.
std::string ProjectRecordFileName(const SettingsState& settings);

// Reads the record at path (its name matched without regard to case) into Project and restores
// reserved texts A and B; reserved text C stays as stored. A missing, unreadable or short file
// gives an empty record.
void LoadProjectRecord(ProjectRecord& Project, const SettingsState& settings, const std::string& path);

// AboutCaptions and SettingsCaptions from the About and Settings lines, "&" doubled.
void MakeCaptions(ProjectRecord& Project);

// The address of the last linked About line that equals name exactly; empty when none does.
std::string ResolveLink(const ProjectRecord& Project, std::string_view name);

}  // namespace saver
