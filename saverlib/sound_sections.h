#pragma once
// The settings file's "csound" section: which sound goes with which image (or one sound for
// all), whether it loops, and the project's sound switches.
#include "saverlib/profile_keys.h"
#include "saverlib/saver_context.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace saver {

inline constexpr const char* kSoundSection = "csound";

// dir ends in a separator; the file is dir & AppName & ".INI".
void ReadSoundFileCount(SaverContext& context, const std::string& dir);
void ReadSoundOff(SaverContext& context, const std::string& dir);
// The sound of imageName (a bare file name), with ImageDir in front of a name that is not a full
// path; the all-images sound wins and is kept in AllImagesSound.
void ReadImageSound(SaverContext& context, const std::string& dir, const std::string& imageName, std::string& path);
// The loop flag of the all-images sound when the last ReadImageSound found one, else of imageName's.
void ReadSoundFlag(const SaverContext& context, const std::string& dir, const std::string& imageName, std::int16_t& flag);
// The same from the settings file read once, for the many images of a folder.
void ReadImageSound(SaverContext& context, const platform::ProfileBatch& file, const std::string& imageName, std::string& path);
void ReadSoundFlag(const SaverContext& context, const platform::ProfileBatch& file, const std::string& imageName, std::int16_t& flag);

// value with ImageDir in front unless it is empty or a full path.
std::string FullSoundPath(const SettingsState& settings, const std::string& value);

// Writers on the engine's own settings file; each says whether its write held, and a failed one
// has shown "Error while writing profile string". No text at all (not an empty one) deletes the key.
bool WriteSoundEntry(const SaverContext& context, std::string_view key, std::optional<std::string_view> text);
bool WriteSoundFlag(const SaverContext& context, std::string_view key, std::int16_t value);
// Into a batch on the same file (EngineKeys).
void WriteSoundOff(KeyBatch& keys, const SaverContext& context);

}  // namespace saver
