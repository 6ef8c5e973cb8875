#pragma once
// The writers of single saver keys, or fixed groups of them, that the pages call once for the
// project's saver settings file (HomeDir, "GLOWMAR") and once for the wizard settings file
// (WindowsDir, "PELMORA"). The file is dir & name & ".INI"; main keys go into section name.
// A key that cannot be written shows "Error while writing profile string" and the writer goes
// on with its next key.
#include "wizard/core/wizard_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wizard {

// The project's saver settings file name; its main section has this name too.
inline constexpr const char* kSaverName = "GLOWMAR";

void WriteDelayOption(const PageSettingsState& settings, const std::string& dir, const std::string& name);
void WriteDelayFactor(const PageSettingsState& settings, const std::string& dir, const std::string& name);
void WriteImgOrder(const PageSettingsState& settings, const std::string& dir, const std::string& name);
void WriteSkipTitleImage(const PageSettingsState& settings, const std::string& dir, const std::string& name);
void WriteSeOption(const PageSettingsState& settings, const std::string& dir, const std::string& name);
void WriteEffectFlags(const PageSettingsState& settings, const std::string& dir, const std::string& name);
void WriteHideEffectsList(const PageSettingsState& settings, const std::string& dir, const std::string& name);
// IntUpdateFlag, DisableIntUpdate ("0" when the flag is 1, else "1"), IntUpdateFreq,
// IntUpdateLoc, IntUpdWait, HideUpdateUrl.
void WriteIntUpdateSettings(const PageSettingsState& settings, const std::string& dir, const std::string& name);
void WriteFlashFileName(const PageSettingsState& settings, const std::string& dir, const std::string& name);
void WriteWPFileName(const PageSettingsState& settings, const std::string& dir, const std::string& name);
void WriteWPCreateType(const PageSettingsState& settings, const std::string& dir, const std::string& name);
void WriteWPTileOption(const PageSettingsState& settings, const std::string& dir, const std::string& name);
void WriteWPEnlargeFlag(const PageSettingsState& settings, const std::string& dir, const std::string& name);
void WriteEnlargeImage(const PageSettingsState& settings, const std::string& dir, const std::string& name);
void WriteImagesLocation(const PageSettingsState& settings, const std::string& dir, const std::string& name);
void WriteVideoReversePlay(const PageSettingsState& settings, const std::string& dir, const std::string& name);
void WriteSilentInstallation(const PageSettingsState& settings, const std::string& dir, const std::string& name);
void WriteLockImgsOnInst(const PageSettingsState& settings, const std::string& dir, const std::string& name);

// Section "csound". SoundFileCount always goes into dir & "GLOWMAR" & ".INI".
void WriteSoundFileCount(const SoundListState& sound, const std::string& dir);
void WriteSoundOff(const SoundListState& sound, const std::string& dir, const std::string& name);
// No value deletes the key; no key and no value delete the whole section.
void WriteSoundEntry(const std::string& dir, std::optional<std::string_view> key, std::optional<std::string_view> value,
                     const std::string& name);
void WriteSoundFlag(const std::string& dir, std::string_view key, std::int16_t flag, const std::string& name);

// Section "TextRec": CommonTextFlag, then the keys of prefix "Common" (flag 1) or imageName; a
// key whose value equals the readers' default is deleted rather than written.
void WriteTextRecord(const saver::ImageTextRecord& TextRecord, const std::string& dir, const std::string& imageName,
                     const std::string& name);
void ClearTextRecords(const std::string& dir, const std::string& name);

}  // namespace wizard
