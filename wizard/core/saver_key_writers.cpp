/*
 * Writes single saver keys and fixed groups of keys into dir & name & ".INI" through ProfileBatch
 * sessions. Each file-level writer opens one session with EditKeyFile, runs its edits, and commits
 * the file once. The batch overloads leave the commit to a caller that edits many keys. Writers of
 * several keys go on after a failed edit and fold every result into one boolean. Keys equal to the
 * readers' defaults, and absent values, are deleted rather than written.
 */
#include "wizard/core/saver_key_writers.h"

#include "platform/files/profile_batch.h"
#include "platform/runtime/number_text.h"
#include "saverlib/main_settings.h"
#include "saverlib/sound_sections.h"
#include "saverlib/text_sections.h"

#include <utility>

namespace wizard {

namespace {

using platform::ProfileBatch;

// One session on dir & name & ".INI": the edits, then one replacement of the file.
template <class Edits>
bool EditKeyFile(const std::string& dir, const std::string& name, Edits edits) {
    ProfileBatch file(KeyFileName(dir, name));
    const bool edited = edits(file);
    // Commit is evaluated before edited, so the file is committed even after a failed edit; the
    // result is true only when both held.
    return file.Commit() && edited;
}

bool WriteNumber(ProfileBatch& file, std::string_view section, std::string_view key, std::int32_t value) {
    return file.Write(section, key, platform::NumberText(value));
}

// A main key's section is named like the file, so name serves as both the file stem and the
// section.
bool WriteMainNumber(const std::string& dir, const std::string& name, std::string_view key, std::int32_t value) {
    return EditKeyFile(dir, name, [&](ProfileBatch& file) { return WriteNumber(file, name, key, value); });
}

bool WriteMainText(const std::string& dir, const std::string& name, std::string_view key, std::string_view value) {
    return EditKeyFile(dir, name, [&](ProfileBatch& file) { return file.Write(name, key, value); });
}

// No value deletes the key.
bool WriteOrDelete(ProfileBatch& file, std::string_view section, std::string_view key, std::optional<std::string_view> value) {
    if (value) return file.Write(section, key, *value);
    return file.DeleteKey(section, key);
}

// The header comes first and the footer second, joined by one comma.
std::string NumberPair(std::int32_t header, std::int32_t footer) {
    return platform::NumberText(header) + "," + platform::NumberText(footer);
}

// The pair, or no value when both halves are the readers' default.
template <typename T>
std::optional<std::string> PairUnlessDefault(const T& header, const T& footer, const T& fallback, std::string pair) {
    // The key is left out only when both halves equal the fallback: with a fallback of 12, sizes
    // 12 and 14 still produce the pair.
    if (header == fallback && footer == fallback) return std::nullopt;
    return pair;
}

std::optional<std::string> NumberPairUnlessDefault(std::int32_t header, std::int32_t footer, std::int32_t fallback) {
    return PairUnlessDefault(header, footer, fallback, NumberPair(header, footer));
}

// The reader trims a value and drops enclosing quotes; a line that would lose them is quoted.
std::string LineValue(const std::string& line) {
    // front() and back() need a non-empty line; WriteTextGroup passes only non-empty lines here.
    const bool blankAtEnd = line.front() == ' ' || line.front() == '\t' || line.back() == ' ' || line.back() == '\t';
    // A one-character line is never counted as quoted. A line holding "hi" with its quotes is
    // written as ""hi"", so that removing one pair gives back "hi". A line " x" is quoted the same
    // way so that its blank survives.
    const bool quoted = line.size() >= 2 && (line.front() == '"' || line.front() == '\'') && line.back() == line.front();
    return blankAtEnd || quoted ? "\"" + line + "\"" : line;
}

}  // namespace

// dir is used as given, so it must end with a path separator for the file to land inside that
// folder.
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
    return EditKeyFile(dir, name, [&](ProfileBatch& file) {
        bool written = true;
        // Each write is placed before && written, so one failed key never skips the keys after it.
        // EffectFlags must hold at least kEffectCount entries.
        for (int i = 0; i < saver::kEffectCount; ++i)
            written = WriteNumber(file, name, saver::EffectKey(i), settings.EffectFlags[static_cast<std::size_t>(i)]) && written;
        return written;
    });
}

bool WriteHideEffectsList(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainNumber(dir, name, "HideEffectsList", settings.HideEffectsList);
}

bool WriteIntUpdateSettings(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return EditKeyFile(dir, name, [&](ProfileBatch& file) {
        // Six keys go into one session, in the listed order, and each result is folded into
        // written.
        bool written = WriteNumber(file, name, "IntUpdateFlag", settings.IntUpdateFlag);
        written = file.Write(name, "DisableIntUpdate", settings.IntUpdateFlag == 1 ? "0" : "1") && written;
        written = WriteNumber(file, name, "IntUpdateFreq", settings.IntUpdateFreq) && written;
        written = file.Write(name, "IntUpdateLoc", settings.IntUpdateLoc) && written;
        written = WriteNumber(file, name, "IntUpdWait", settings.IntUpdWait) && written;
        return WriteNumber(file, name, "HideUpdateUrl", settings.HideUpdateUrl) && written;
    });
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

bool WritePictureProject(const StartupState& startup, const std::string& dir, const std::string& name) {
    // Any nonzero PictureProjectKept counts as kept; otherwise all three keys are deleted.
    const bool kept = startup.PictureProjectKept != 0;
    return EditKeyFile(dir, name, [&](ProfileBatch& file) {
        bool written = true;
        // The two values are written while the project is kept and deleted otherwise; the pairs
        // refer to startup's own strings.
        for (const auto& [key, value] : {std::pair<const char*, const std::string&>{"PictureSaverName", startup.PictureSaverName},
                                         {"PictureInstallDir", startup.PictureInstallDir}})
            written = WriteOrDelete(file, name, key, kept ? std::optional<std::string_view>(value) : std::nullopt) && written;
        // Last, so that a file holding the flag holds the values.
        return WriteOrDelete(file, name, "PictureProjectKept", kept ? std::optional<std::string_view>("-1") : std::nullopt) && written;
    });
}

bool WriteImgDir(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    // The key ImgDir holds the field ImageDir.
    return WriteMainText(dir, name, "ImgDir", settings.ImageDir);
}

bool WriteEnlargeImage(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    return WriteMainNumber(dir, name, "EnlargeImage", settings.EnlargeImage);
}

bool WriteImagesLocation(const PageSettingsState& settings, const std::string& dir, const std::string& name) {
    // The key SSImagesLocation holds the field ImagesLocation.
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
    // The dir still comes from the caller, but the file stem is fixed to kSaverName and the key
    // goes into the sound section, not the main one.
    return EditKeyFile(dir, kSaverName,
                       [&](ProfileBatch& file) { return WriteNumber(file, saver::kSoundSection, "SoundFileCount", sound.SoundCount); });
}

bool WriteSoundOff(const SoundListState& sound, const std::string& dir, const std::string& name) {
    // SOUNDOFF goes into the sound section of whichever file name the caller picks.
    return EditKeyFile(dir, name, [&](ProfileBatch& file) { return WriteNumber(file, saver::kSoundSection, "SOUNDOFF", sound.SoundOff); });
}

bool WriteSoundEntry(ProfileBatch& file, std::optional<std::string_view> key, std::optional<std::string_view> value) {
    // With a key, the value is written, or the key is deleted when the value is absent.
    if (key) return WriteOrDelete(file, saver::kSoundSection, *key, value);
    // With no key and no value, the whole sound section is deleted. With no key but a value,
    // nothing changes and the call reports success.
    if (!value) return file.DeleteSection(saver::kSoundSection);
    return true;
}

bool WriteSoundEntry(const std::string& dir, std::optional<std::string_view> key, std::optional<std::string_view> value,
                     const std::string& name) {
    return EditKeyFile(dir, name, [&](ProfileBatch& file) { return WriteSoundEntry(file, key, value); });
}

bool WriteSoundFlag(ProfileBatch& file, std::string_view key, std::int16_t flag) {
    return WriteNumber(file, saver::kSoundSection, key, flag);
}

bool WriteSoundFlag(const std::string& dir, std::string_view key, std::int16_t flag, const std::string& name) {
    return EditKeyFile(dir, name, [&](ProfileBatch& file) { return WriteSoundFlag(file, key, flag); });
}

bool WriteTextFlag(ProfileBatch& file, std::int16_t flag) {
    // The flag always goes into the text section under CommonTextFlag, apart from any group's
    // keys.
    return WriteNumber(file, saver::kTextSection, "CommonTextFlag", flag);
}

bool WriteTextGroup(ProfileBatch& file, const saver::ImageTextRecord& record, const std::string& prefix) {
    bool written = true;
    // write folds each result into written, and an absent value deletes the key.
    const auto write = [&](const std::string& key, const std::optional<std::string>& value) {
        written = WriteOrDelete(file, saver::kTextSection, key,
                                value ? std::optional<std::string_view>(*value) : std::optional<std::string_view>()) &&
                  written;
    };
    // An empty line deletes its key rather than storing an empty value.
    const auto lineUnlessEmpty = [](const std::string& line) {
        return line.empty() ? std::nullopt : std::optional<std::string>(LineValue(line));
    };

    // FooterLines is indexed by HeaderLines' positions, so it must have at least as many entries.
    // Keys are numbered from 0, as in Common_HEADER_0 and Common_FOOTER_0.
    for (std::size_t i = 0; i < record.HeaderLines.size(); ++i) {
        const std::string index = std::to_string(i);
        write(prefix + "_HEADER_" + index, lineUnlessEmpty(record.HeaderLines[i]));
        write(prefix + "_FOOTER_" + index, lineUnlessEmpty(record.FooterLines[i]));
    }
    // The font sizes default to 12: header 12 with footer 12 deletes the key, while header 12 with
    // footer 10 writes the pair.
    write(prefix + "_FontSize", NumberPairUnlessDefault(record.HeaderFontSize, record.FooterFontSize, 12));
    // The names default to "Arial" for both halves. The pair is built from the raw names and is
    // not quoted by LineValue.
    write(prefix + "_FontName", PairUnlessDefault(record.HeaderFontName, record.FooterFontName, std::string("Arial"),
                                                  record.HeaderFontName + "," + record.FooterFontName));
    // FooterStyle must have at least HeaderStyle's length. Each index gets its own Style key,
    // which is deleted when both styles are 0.
    for (std::size_t i = 0; i < record.HeaderStyle.size(); ++i)
        write(prefix + "_Style_" + std::to_string(i),
              NumberPairUnlessDefault(record.HeaderStyle[i], record.FooterStyle[i], 0));
    // Color and Location both default to 0, so a pair of zeros deletes each key.
    write(prefix + "_Color", NumberPairUnlessDefault(record.HeaderColor, record.FooterColor, 0));
    write(prefix + "_Location", NumberPairUnlessDefault(record.HeaderLocation, record.FooterLocation, 0));
    return written;
}

bool WriteTextRecord(ProfileBatch& file, const saver::ImageTextRecord& record, const std::string& imageName) {
    // The flag is written first. Only a flag of 1 selects kCommonTextPrefix as the group; any
    // other value writes the group under imageName.
    const bool written = WriteTextFlag(file, record.CommonTextFlag);
    return WriteTextGroup(file, record, record.CommonTextFlag == 1 ? saver::kCommonTextPrefix : imageName) && written;
}

bool WriteTextRecord(const saver::ImageTextRecord& record, const std::string& dir, const std::string& imageName,
                     const std::string& name) {
    return EditKeyFile(dir, name, [&](ProfileBatch& file) { return WriteTextRecord(file, record, imageName); });
}

bool WriteTextGroups(const std::string& dir, std::int16_t flag, const saver::ImageTextRecord* common,
                     const saver::ImageTextRecord* own, const std::string& imageName, const std::string& name) {
    // The flag is written whatever the pointers hold. Unlike WriteTextRecord, the flag does not
    // decide which group is written; the pointers do.
    return EditKeyFile(dir, name, [&](ProfileBatch& file) {
        bool written = WriteTextFlag(file, flag);
        if (common) written = WriteTextGroup(file, *common, saver::kCommonTextPrefix) && written;
        if (own) written = WriteTextGroup(file, *own, imageName) && written;
        return written;
    });
}

// This deletes the whole text section: every group's keys and CommonTextFlag together.
bool ClearTextRecords(ProfileBatch& file) { return file.DeleteSection(saver::kTextSection); }

bool ClearTextRecords(const std::string& dir, const std::string& name) {
    return EditKeyFile(dir, name, [&](ProfileBatch& file) { return ClearTextRecords(file); });
}

}  // namespace wizard
