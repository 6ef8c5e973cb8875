/*
 * Reads and writes the sound section of the engine's settings file: the sound-file count, the
 * sound-off switch, each image's sound path and flag, and the all-images sound. Readers either
 * take a directory and build the settings file name from it, or take a profile batch read once;
 * one template serves both forms. Reading an image's sound also stores the all-images value in
 * SoundState, and the flag reader depends on that value, so the sound must be read before its
 * flag.
 */
#include "saverlib/sound_sections.h"

#include "platform/files/file_names.h"
#include "platform/files/profile_file.h"
#include "platform/forms/message_box.h"
#include "saverlib/main_settings.h"
#include "saverlib/profile_keys.h"

namespace saver {

namespace {

std::string EngineFile(const SaverContext& context) {
    // Writes always go to the settings file in WindowsDir, whatever directory the readers were
    // given.
    return SettingsFileName(context.settings, context.settings.WindowsDir);
}

}  // namespace

// A full path here starts at the root, where the stored form tests for a drive colon.
std::string FullSoundPath(const SettingsState& settings, const std::string& value) {
    // An empty value stays empty, so the image directory alone is never returned. Example:
    // ImageDir "imgs/" and "song.mid" give "imgs/song.mid".
    if (value.empty() || value.front() == platform::kPathSeparator) return value;
    return settings.ImageDir + value;
}

void ReadSoundFileCount(SaverContext& context, const std::string& dir) {
    // A missing key reads as the default 0, the same as a project with no sound files.
    context.sound.SoundFileCount = ReadKeyInteger(SettingsFileName(context.settings, dir), kSoundSection, "SoundFileCount", 0);
}

void ReadSoundOff(SaverContext& context, const std::string& dir) {
    context.sound.SoundOff = ReadKeyInteger(SettingsFileName(context.settings, dir), kSoundSection, "SoundOff", 0);
}

namespace {

// File is a file's name or a file read once.
template <class File>
void ReadImageSoundFrom(SaverContext& context, const File& file, const std::string& imageName, std::string& path) {
    // AllImagesSound is overwritten on every call, even with an empty value, so the most recent
    // read decides whether the all-images sound applies.
    context.sound.AllImagesSound = ReadKeyPath(file, kSoundSection, "AllImageFiles");
    const std::string value =
        context.sound.AllImagesSound.empty() ? ReadKeyPath(file, kSoundSection, imageName) : context.sound.AllImagesSound;
    path = FullSoundPath(context.settings, value);
}

// Image "sun.jpg" reads the key "Flag1_sun.jpg". When an all-images sound was found, one shared
// flag key is used instead.
template <class File>
void ReadSoundFlagFrom(const SaverContext& context, const File& file, const std::string& imageName, std::int16_t& flag) {
    const std::string key = context.sound.AllImagesSound.empty() ? "Flag1_" + imageName : "Flag1_All_Images";
    flag = ReadKeyInteger(file, kSoundSection, key, 0);
}

}  // namespace

void ReadImageSound(SaverContext& context, const std::string& dir, const std::string& imageName, std::string& path) {
    ReadImageSoundFrom(context, SettingsFileName(context.settings, dir), imageName, path);
}

void ReadImageSound(SaverContext& context, const platform::ProfileBatch& file, const std::string& imageName, std::string& path) {
    ReadImageSoundFrom(context, file, imageName, path);
}

void ReadSoundFlag(const SaverContext& context, const std::string& dir, const std::string& imageName, std::int16_t& flag) {
    ReadSoundFlagFrom(context, SettingsFileName(context.settings, dir), imageName, flag);
}

void ReadSoundFlag(const SaverContext& context, const platform::ProfileBatch& file, const std::string& imageName, std::int16_t& flag) {
    ReadSoundFlagFrom(context, file, imageName, flag);
}

bool WriteSoundEntry(const SaverContext& context, std::string_view key, std::optional<std::string_view> text) {
    if (text) return WriteKey(EngineFile(context), kSoundSection, key, *text);
    // No text means the key is deleted. Only a failed delete shows a message here; a failed write
    // is left to WriteKey.
    if (platform::DeleteProfileKey(kSoundSection, key, EngineFile(context))) return true;
    platform::ShowMessage("Error while writing profile string");
    return false;
}

bool WriteSoundFlag(const SaverContext& context, std::string_view key, std::int16_t value) {
    return WriteKeyNumber(EngineFile(context), kSoundSection, key, value);
}

void WriteSoundOff(KeyBatch& keys, const SaverContext& context) { keys.WriteNumber(kSoundSection, "SOUNDOFF", context.sound.SoundOff); }

}  // namespace saver
