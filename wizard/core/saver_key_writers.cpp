#include "wizard/core/saver_key_writers.h"

#include "platform/files/profile_file.h"
#include "platform/forms/message_box.h"
#include "platform/runtime/number_text.h"
#include "saverlib/main_settings.h"
#include "saverlib/profile_keys.h"
#include "saverlib/sound_sections.h"
#include "saverlib/text_sections.h"

namespace wizard {

namespace {

constexpr const char* kWriteFailed = "Error while writing profile string";

std::string FileOf(const std::string& dir, const std::string& name) { return dir + name + ".INI"; }

void WriteMainNumber(const std::string& dir, const std::string& name, std::string_view key, std::int32_t value) {
    saver::WriteKeyNumber(FileOf(dir, name), name, key, value);
}

void WriteMainText(const std::string& dir, const std::string& name, std::string_view key, std::string_view value) {
    saver::WriteKey(FileOf(dir, name), name, key, value);
}

void ReportFailure(bool written) {
    if (!written) platform::ShowMessage(kWriteFailed);
}

// No value deletes the key.
void WriteOrDelete(const std::string& file, std::string_view section, std::string_view key,
                   std::optional<std::string_view> value) {
    if (value) {
        saver::WriteKey(file, section, key, *value);
    } else {
        ReportFailure(platform::DeleteProfileKey(section, key, file));
    }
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

void WriteDelayOption(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainNumber(dir, name, "DelayOption", settings.DelayOption);
}

void WriteDelayFactor(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainNumber(dir, name, "DelayFactor", settings.DelayFactor);
}

void WriteImgOrder(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainNumber(dir, name, "ImgOrder", settings.ImgOrder);
}

void WriteSkipTitleImage(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainNumber(dir, name, "SkipTitleImage", settings.SkipTitleImage);
}

void WriteSeOption(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainNumber(dir, name, "SeOption", settings.SeOption);
}

void WriteEffectFlags(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    for (int i = 0; i < saver::kEffectCount; ++i)
        WriteMainNumber(dir, name, saver::EffectKey(i), settings.EffectFlags[static_cast<std::size_t>(i)]);
}

void WriteHideEffectsList(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainNumber(dir, name, "HideEffectsList", settings.HideEffectsList);
}

void WriteIntUpdateSettings(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainNumber(dir, name, "IntUpdateFlag", settings.IntUpdateFlag);
    WriteMainText(dir, name, "DisableIntUpdate", settings.IntUpdateFlag == 1 ? "0" : "1");
    WriteMainNumber(dir, name, "IntUpdateFreq", settings.IntUpdateFreq);
    WriteMainText(dir, name, "IntUpdateLoc", settings.IntUpdateLoc);
    WriteMainNumber(dir, name, "IntUpdWait", settings.IntUpdWait);
    WriteMainNumber(dir, name, "HideUpdateUrl", settings.HideUpdateUrl);
}

void WriteFlashFileName(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainText(dir, name, "FlashFileName", settings.FlashFileName);
}

void WriteWPFileName(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainText(dir, name, "WPFileName", settings.WPFileName);
}

void WriteWPCreateType(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainNumber(dir, name, "WPCreateType", settings.WPCreateType);
}

void WriteWPTileOption(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainNumber(dir, name, "WPTileOption", settings.WPTileOption);
}

void WriteWPEnlargeFlag(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainNumber(dir, name, "WPEnlargeFlag", settings.WPEnlargeFlag);
}

void WriteEnlargeImage(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainNumber(dir, name, "EnlargeImage", settings.EnlargeImage);
}

void WriteImagesLocation(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainText(dir, name, "SSImagesLocation", settings.ImagesLocation);
}

void WriteVideoReversePlay(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainNumber(dir, name, "VideoReversePlay", settings.VideoReversePlay);
}

void WriteSilentInstallation(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainNumber(dir, name, "SilentInstallation", settings.SilentInstallation);
}

void WriteLockImgsOnInst(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    WriteMainNumber(dir, name, "LockImgsOnInst", settings.LockImgsOnInst);
}

void WriteSoundFileCount(const SoundListState& sound, const std::string& dir) {
    saver::WriteKeyNumber(FileOf(dir, kSaverName), saver::kSoundSection, "SoundFileCount", sound.SoundCount);
}

void WriteSoundOff(const SoundListState& sound, const std::string& dir, const std::string& name) {
    saver::WriteKeyNumber(FileOf(dir, name), saver::kSoundSection, "SOUNDOFF", sound.SoundOff);
}

void WriteSoundEntry(const std::string& dir, std::optional<std::string_view> key, std::optional<std::string_view> value,
                     const std::string& name) {
    const std::string file = FileOf(dir, name);
    if (key) {
        WriteOrDelete(file, saver::kSoundSection, *key, value);
    } else if (!value) {
        ReportFailure(platform::DeleteProfileSection(saver::kSoundSection, file));
    }
}

void WriteSoundFlag(const std::string& dir, std::string_view key, std::int16_t flag, const std::string& name) {
    saver::WriteKeyNumber(FileOf(dir, name), saver::kSoundSection, key, flag);
}

void WriteTextRecord(const saver::ImageTextRecord& record, const std::string& dir, const std::string& imageName,
                     const std::string& name) {
    const std::string file = FileOf(dir, name);
    const auto write = [&](const std::string& key, const std::optional<std::string>& value) {
        WriteOrDelete(file, saver::kTextSection, key,
                      value ? std::optional<std::string_view>(*value) : std::optional<std::string_view>());
    };
    const auto lineUnlessEmpty = [](const std::string& line) {
        return line.empty() ? std::nullopt : std::optional<std::string>(line);
    };

    saver::WriteKeyNumber(file, saver::kTextSection, "CommonTextFlag", record.CommonTextFlag);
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
}

void ClearTextRecords(const std::string& dir, const std::string& name) {
    ReportFailure(platform::DeleteProfileSection(saver::kTextSection, FileOf(dir, name)));
}

}  // namespace wizard
