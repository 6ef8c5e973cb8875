#pragma once
// The writers of single saver keys, or fixed groups of them, that the pages call once for the
// project's saver settings file (HomeDir, "GLOWMAR") and once for the wizard settings file
// (WindowsDir, "PELMORA"). The file is dir & name & ".INI"; main keys go into section name.
// Every writer says whether all its keys held and shows nothing itself: a writer of several keys
// goes on after one that failed, and the page tells the user once, naming the file.
#include "wizard/core/wizard_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class ProfileBatch;
}  // namespace platform

namespace wizard {

// The project's saver settings file name; its main section has this name too.
inline constexpr const char* kSaverName = "GLOWMAR";

// dir & name & ".INI": the file the writers write, for the message that names it.
std::string KeyFileName(const std::string& dir, const std::string& name);

[[nodiscard]] bool WriteDelayOption(const PageSettingsState& settings, const std::string& dir, const std::string& name);
[[nodiscard]] bool WriteDelayFactor(const PageSettingsState& settings, const std::string& dir, const std::string& name);
[[nodiscard]] bool WriteImgOrder(const PageSettingsState& settings, const std::string& dir, const std::string& name);
[[nodiscard]] bool WriteSkipTitleImage(const PageSettingsState& settings, const std::string& dir, const std::string& name);
[[nodiscard]] bool WriteSeOption(const PageSettingsState& settings, const std::string& dir, const std::string& name);
[[nodiscard]] bool WriteEffectFlags(const PageSettingsState& settings, const std::string& dir, const std::string& name);
[[nodiscard]] bool WriteHideEffectsList(const PageSettingsState& settings, const std::string& dir, const std::string& name);
// IntUpdateFlag, DisableIntUpdate ("0" when the flag is 1, else "1"), IntUpdateFreq,
// IntUpdateLoc, IntUpdWait, HideUpdateUrl.
[[nodiscard]] bool WriteIntUpdateSettings(const PageSettingsState& settings, const std::string& dir, const std::string& name);
[[nodiscard]] bool WriteFlashFileName(const PageSettingsState& settings, const std::string& dir, const std::string& name);
[[nodiscard]] bool WriteWPFileName(const PageSettingsState& settings, const std::string& dir, const std::string& name);
[[nodiscard]] bool WriteWPCreateType(const PageSettingsState& settings, const std::string& dir, const std::string& name);
[[nodiscard]] bool WriteWPTileOption(const PageSettingsState& settings, const std::string& dir, const std::string& name);
[[nodiscard]] bool WriteWPEnlargeFlag(const PageSettingsState& settings, const std::string& dir, const std::string& name);
// The project's image folder; the wizard's own file only: the saver's folder is where it is installed.
[[nodiscard]] bool WriteImgDir(const PageSettingsState& settings, const std::string& dir, const std::string& name);
// The picture project's name and installation folder while a projector road names its own
// (PictureProjectKept, PictureSaverName, PictureInstallDir), deleted once they came back; the
// wizard's own file only, so that a restart brings them back.
[[nodiscard]] bool WritePictureProject(const StartupState& startup, const std::string& dir, const std::string& name);
[[nodiscard]] bool WriteEnlargeImage(const PageSettingsState& settings, const std::string& dir, const std::string& name);
[[nodiscard]] bool WriteImagesLocation(const PageSettingsState& settings, const std::string& dir, const std::string& name);
[[nodiscard]] bool WriteVideoReversePlay(const PageSettingsState& settings, const std::string& dir, const std::string& name);
[[nodiscard]] bool WriteSilentInstallation(const PageSettingsState& settings, const std::string& dir, const std::string& name);
[[nodiscard]] bool WriteLockImgsOnInst(const PageSettingsState& settings, const std::string& dir, const std::string& name);

// Section "csound". SoundFileCount always goes into dir & "GLOWMAR" & ".INI".
[[nodiscard]] bool WriteSoundFileCount(const SoundListState& sound, const std::string& dir);
[[nodiscard]] bool WriteSoundOff(const SoundListState& sound, const std::string& dir, const std::string& name);
// No value deletes the key; no key and no value delete the whole section.
[[nodiscard]] bool WriteSoundEntry(const std::string& dir, std::optional<std::string_view> key, std::optional<std::string_view> value,
                     const std::string& name);
[[nodiscard]] bool WriteSoundFlag(const std::string& dir, std::string_view key, std::int16_t flag, const std::string& name);

// Section "TextRec": CommonTextFlag, then the keys of prefix "Common" (flag 1) or imageName; a
// key whose value equals the readers' default is deleted rather than written. A line with blanks
// at its ends, or enclosed in quotes, is written in quotes, so that it reads back as it stands.
[[nodiscard]] bool WriteTextRecord(const saver::ImageTextRecord& TextRecord, const std::string& dir, const std::string& imageName,
                     const std::string& name);
// CommonTextFlag, then the "Common" group and imageName's own group, each only when given: a
// group not given keeps its keys as they stand.
[[nodiscard]] bool WriteTextGroups(const std::string& dir, std::int16_t flag, const saver::ImageTextRecord* common,
                                   const saver::ImageTextRecord* own, const std::string& imageName, const std::string& name);
[[nodiscard]] bool ClearTextRecords(const std::string& dir, const std::string& name);

// The same keys as edits of a session on one file, for a caller that rewrites many keys of it and
// replaces it once (the session's Commit).
[[nodiscard]] bool WriteSoundEntry(platform::ProfileBatch& file, std::optional<std::string_view> key,
                                   std::optional<std::string_view> value);
[[nodiscard]] bool WriteSoundFlag(platform::ProfileBatch& file, std::string_view key, std::int16_t flag);
[[nodiscard]] bool WriteTextRecord(platform::ProfileBatch& file, const saver::ImageTextRecord& TextRecord, const std::string& imageName);
[[nodiscard]] bool WriteTextFlag(platform::ProfileBatch& file, std::int16_t flag);
// The keys of one group (prefix: an image name or "Common"), without the flag.
[[nodiscard]] bool WriteTextGroup(platform::ProfileBatch& file, const saver::ImageTextRecord& TextRecord, const std::string& prefix);
[[nodiscard]] bool ClearTextRecords(platform::ProfileBatch& file);

}  // namespace wizard
