#include "wizard/core/saver_key_writers.h"

#include "platform/files/profile_file.h"
#include "platform/runtime/number_text.h"
#include "saverlib/main_settings.h"
#include "saverlib/sound_sections.h"
#include "saverlib/text_sections.h"

namespace wizard {

namespace {

bool WriteNumber(const std::string& file, std::string_view section, std::string_view key, std::int32_t value) {
    return platform::WriteProfileString(section, key, platform::NumberText(value), file);
}

bool WriteMainNumber(const std::string& dir, const std::string& name, std::string_view key, std::int32_t value) {
    return WriteNumber(KeyFileName(dir, name), name, key, value);
}

bool WriteMainText(const std::string& dir, const std::string& name, std::string_view key, std::string_view value) {
    return platform::WriteProfileString(name, key, value, KeyFileName(dir, name));
}

// No value deletes the key.
bool WriteOrDelete(const std::string& file, std::string_view section, std::string_view key,
                   std::optional<std::string_view> value) {
    if (value) return platform::WriteProfileString(section, key, *value, file);
    return platform::DeleteProfileKey(section, key, file);
}

std::string NumberPair(std::int32_t header, std::int32_t footer) {
    return platform::NumberText(header) + "," + platform::NumberText(footer);
}

// The pair, or no value when both halves are the readers' default.
template <typename T>
std::optional<std::string> PairUnlessDefault(const T& header, const T& footer, const T& fallback, std::string pair) {
    if (header == fallback && footer == fallback) return std::nullopt;
    return pair;
}

std::optional<std::string> NumberPairUnlessDefault(std::int32_t header, std::int32_t footer, std::int32_t fallback) {
    return PairUnlessDefault(header, footer, fallback, NumberPair(header, footer));
}

}  // namespace

std::string KeyFileName(const std::string& dir, const std::string& name) { return dir + name + ".INI"; }

bool WriteDelayOption(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainNumber(dir, name, "DelayOption", settings.DelayOption);
}

bool WriteDelayFactor(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainNumber(dir, name, "DelayFactor", settings.DelayFactor);
}

bool WriteImgOrder(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainNumber(dir, name, "ImgOrder", settings.ImgOrder);
}

bool WriteSkipTitleImage(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainNumber(dir, name, "SkipTitleImage", settings.SkipTitleImage);
}

bool WriteSeOption(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainNumber(dir, name, "SeOption", settings.SeOption);
}

bool WriteEffectFlags(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    bool written = true;
    for (int i = 0; i < saver::kEffectCount; ++i)
        written = WriteMainNumber(dir, name, saver::EffectKey(i), settings.EffectFlags[static_cast<std::size_t>(i)]) && written;
    return written;
}

bool WriteHideEffectsList(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainNumber(dir, name, "HideEffectsList", settings.HideEffectsList);
}

bool WriteIntUpdateSettings(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    bool written = WriteMainNumber(dir, name, "IntUpdateFlag", settings.IntUpdateFlag);
    written = WriteMainText(dir, name, "DisableIntUpdate", settings.IntUpdateFlag == 1 ? "0" : "1") && written;
    written = WriteMainNumber(dir, name, "IntUpdateFreq", settings.IntUpdateFreq) && written;
    written = WriteMainText(dir, name, "IntUpdateLoc", settings.IntUpdateLoc) && written;
    written = WriteMainNumber(dir, name, "IntUpdWait", settings.IntUpdWait) && written;
    return WriteMainNumber(dir, name, "HideUpdateUrl", settings.HideUpdateUrl) && written;
}

bool WriteFlashFileName(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainText(dir, name, "FlashFileName", settings.FlashFileName);
}

bool WriteWPFileName(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainText(dir, name, "WPFileName", settings.WPFileName);
}

bool WriteWPCreateType(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainNumber(dir, name, "WPCreateType", settings.WPCreateType);
}

bool WriteWPTileOption(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainNumber(dir, name, "WPTileOption", settings.WPTileOption);
}

bool WriteWPEnlargeFlag(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainNumber(dir, name, "WPEnlargeFlag", settings.WPEnlargeFlag);
}

bool WriteEnlargeImage(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainNumber(dir, name, "EnlargeImage", settings.EnlargeImage);
}

bool WriteImagesLocation(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainText(dir, name, "SSImagesLocation", settings.ImagesLocation);
}

bool WriteVideoReversePlay(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainNumber(dir, name, "VideoReversePlay", settings.VideoReversePlay);
}

bool WriteSilentInstallation(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainNumber(dir, name, "SilentInstallation", settings.SilentInstallation);
}

bool WriteLockImgsOnInst(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainNumber(dir, name, "LockImgsOnInst", settings.LockImgsOnInst);
}

bool WriteSoundFileCount(const SoundListState& sound, const std::string& dir) {
    return WriteNumber(KeyFileName(dir, kSaverName), saver::kSoundSection, "SoundFileCount", sound.SoundCount);
}

bool WriteSoundOff(const SoundListState& sound, const std::string& dir, const std::string& name) {
    return WriteNumber(KeyFileName(dir, name), saver::kSoundSection, "SOUNDOFF", sound.SoundOff);
}

bool WriteSoundEntry(const std::string& dir, std::optional<std::string_view> key, std::optional<std::string_view> value,
                     const std::string& name) {
    const std::string file = KeyFileName(dir, name);
    if (key) return WriteOrDelete(file, saver::kSoundSection, *key, value);
    if (!value) return platform::DeleteProfileSection(saver::kSoundSection, file);
    return true;
}

bool WriteSoundFlag(const std::string& dir, std::string_view key, std::int16_t flag, const std::string& name) {
    return WriteNumber(KeyFileName(dir, name), saver::kSoundSection, key, flag);
}

bool WriteTextRecord(const saver::ImageTextRecord& record, const std::string& dir, const std::string& imageName,
                     const std::string& name) {
    const std::string file = KeyFileName(dir, name);
    bool written = WriteNumber(file, saver::kTextSection, "CommonTextFlag", record.CommonTextFlag);
    const auto write = [&](const std::string& key, const std::optional<std::string>& value) {
        written = WriteOrDelete(file, saver::kTextSection, key,
                                value ? std::optional<std::string_view>(*value) : std::optional<std::string_view>()) &&
                  written;
    };
    const auto lineUnlessEmpty = [](const std::string& line) {
        return line.empty() ? std::nullopt : std::optional<std::string>(line);
    };

    const std::string prefix = record.CommonTextFlag == 1 ? "Common" : imageName;
    for (std::size_t i = 0; i < record.HeaderLines.size(); ++i) {
        const std::string index = std::to_string(i);
        write(prefix + "_HEADER_" + index, lineUnlessEmpty(record.HeaderLines[i]));
        write(prefix + "_FOOTER_" + index, lineUnlessEmpty(record.FooterLines[i]));
    }
    write(prefix + "_FontSize", NumberPairUnlessDefault(record.HeaderFontSize, record.FooterFontSize, 12));
    write(prefix + "_FontName", PairUnlessDefault(record.HeaderFontName, record.FooterFontName, std::string("Arial"),
                                                  record.HeaderFontName + "," + record.FooterFontName));
    for (std::size_t i = 0; i < record.HeaderStyle.size(); ++i)
        write(prefix + "_Style_" + std::to_string(i),
              NumberPairUnlessDefault(record.HeaderStyle[i], record.FooterStyle[i], 0));
    write(prefix + "_Color", NumberPairUnlessDefault(record.HeaderColor, record.FooterColor, 0));
    write(prefix + "_Location", NumberPairUnlessDefault(record.HeaderLocation, record.FooterLocation, 0));
    return written;
}

bool ClearTextRecords(const std::string& dir, const std::string& name) {
    return platform::DeleteProfileSection(saver::kTextSection, KeyFileName(dir, name));
}

}  // namespace wizard
