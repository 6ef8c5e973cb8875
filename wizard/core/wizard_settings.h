#pragma once
// Readers of the wizard settings file "pelmora.ini" in the Windows folder: the packaging keys
// that the wizard's installation writes, and the saver keys that the pages mirror there.
#include "platform/files/profile_batch.h"
#include "saverlib/saver_context.h"
#include "wizard/core/wizard_state.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace wizard {

// The main section of the wizard settings file; sections match without regard to case.
inline constexpr const char* kWizardName = "PELMORA";
inline constexpr const char* kWizardSection = "pelmora";

// windowsDir & "pelmora.ini"; windowsDir ends in a separator.
std::string WizardSettingsFile(const std::string& windowsDir);

// A packaging key of the wizard settings file, read whole (folders may be long).
std::string PackagingKey(const StartupState& startup, const std::string& key);

// HomeDir := key home_dir; WizardDir := HomeDir without its last 6 characters ("" when shorter).
void ReadHomeDirKey(StartupState& startup);
// FILECOUNT and FILESIZE; 0 when missing or not a number.
std::int16_t ReadFileCount(const StartupState& startup);
std::int32_t ReadFileSize(const StartupState& startup);
// Key "SUPFILE" & n (SUPFILE1 .. SUPFILE10 ..), and the installation's "SUPSIZE" & n: that file's
// size in bytes.
std::string SupportFileKey(std::size_t n);
std::string SupportSizeKey(std::size_t n);
std::string ReadSupportFileName(const StartupState& startup, std::int16_t n);

// The mirrored saver keys from dir & "pelmora.ini", each with its default when missing, empty or
// not a number; a SeOption other than 1 to 25 or 99 becomes 2.
void ReadWizardSettings(PageSettingsState& settings, const std::string& dir);
// The image page's stored choices of the project: ImgDir (left as it is when not stored),
// EnlargeImage, VideoReversePlay and the wallpaper keys of the wizard's file, and WPFileName of
// the saver's file in the home folder. True when they hold a wallpaper.
bool ReadImageFolderChoices(PageSettingsState& settings, const std::string& windowsDir, const std::string& homeDir);
// Se000 to Se024 from the file in the Windows folder; a missing key enables its effect. SeOption:
// 99 with two or more enabled, the one enabled entry's type, else 2.
void ReadEffectFlags(PageSettingsState& settings);
// The picture project set aside on a projector road, as WritePictureProject stored it.
void ReadPictureProject(StartupState& startup);
void ReadImagesLocation(PageSettingsState& settings, const std::string& dir);

// The "csound" section of dir & "pelmora.ini": the all-images sound when one is set (kept in
// AllImagesSound), else imageName's; values are full paths, taken as they stand.
std::string ReadImageSound(SoundListState& sound, const std::string& dir, const std::string& imageName);
// The loop flag of the all-images sound while one is set, else of imageName's; 0 when missing.
std::int16_t ReadSoundFlag(const SoundListState& sound, const std::string& dir, const std::string& imageName);
// The same from the file read once, for the many images of a folder.
class WizardSoundKeys {
public:
    explicit WizardSoundKeys(const std::string& dir);
    std::string ReadImageSound(SoundListState& sound, const std::string& imageName);
    std::int16_t ReadSoundFlag(const SoundListState& sound, const std::string& imageName);

private:
    platform::ProfileBatch file_;
    saver::SaverContext context_;
};
// The "TextRec" section of dir & "pelmora.ini" for imageName, with the engine's keys and defaults.
void ReadTextRecord(saver::ImageTextRecord& TextRecord, const std::string& dir, const std::string& imageName);
// The stored CommonTextFlag and the keys of the group prefix (an image name or "Common"), whatever
// the flag says.
void ReadTextGroup(saver::ImageTextRecord& TextRecord, const std::string& dir, const std::string& prefix);

}  // namespace wizard
