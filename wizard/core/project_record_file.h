#pragma once
// The wizard's load and save of the project record file in the home folder. The wizard holds all
// three scrambled texts plain and scrambles them again only in the bytes it writes. The record
// key is the one of the saver settings file "GLOWMAR.INI" beside the record, which the engine
// reads once the saver is installed.
#include "saverlib/records_state.h"

#include <string>

namespace wizard {

// A missing, unreadable or short file gives an empty record.
void LoadProjectRecord(saver::ProjectRecord& Project, const std::string& path);

// Writes the record at the file's start and keeps any bytes an older, longer record left after
// it; the file is replaced whole. False when it could not be written.
[[nodiscard]] bool SaveProjectRecord(const saver::ProjectRecord& Project, const std::string& path);

}  // namespace wizard
