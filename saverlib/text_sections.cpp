/*
 * Reads one image's header and footer texts from the TextRec section of the settings file.
 * ReadTextRecord reads CommonTextFlag first and picks the group prefix from it. ReadTextGroup then
 * resets the record to DefaultTextGroup and lets each key it finds overwrite a field. Pair keys
 * are split into header and footer halves by SplitPair, and each half is converted on its own.
 */
#include "saverlib/text_sections.h"

#include "platform/runtime/number_text.h"
#include "saverlib/main_settings.h"
#include "saverlib/profile_keys.h"

#include <optional>

namespace saver {

namespace {

// Each non-empty half of a pair key that converts replaces its default.
template <typename T, typename Convert>
void ReadPair(const std::string& file, const std::string& key, T& header, T& footer, Convert convert) {
    const std::string value = ReadKeyText(file, kTextSection, key);
    if (value.empty()) return;
    std::string first, second;
    SplitPair(value, first, second);
    const auto take = [&](const std::string& half, T& field) {
        if (half.empty()) return;
        // A half that is empty or does not convert keeps its default: "14," sets a header size of
        // 14 and leaves the footer at 12.
        if (const std::optional<T> converted = convert(half)) field = *converted;
    };
    take(first, header);
    take(second, footer);
}

void ReadIntegerPair(const std::string& file, const std::string& key, std::int16_t& header, std::int16_t& footer) {
    ReadPair(file, key, header, footer, platform::TextToInteger);
}

}  // namespace

void SplitPair(std::string_view text, std::string& first, std::string& second) {
    const std::size_t comma = text.find(',');
    first = std::string(text.substr(0, comma));
    // Only the first comma splits: "a,b,c" gives "a" and "b,c".
    second = comma == std::string_view::npos ? std::string() : std::string(text.substr(comma + 1));
}

ImageTextRecord DefaultTextGroup() {
    ImageTextRecord record;
    record.HeaderFontSize = record.FooterFontSize = 12;
    record.HeaderFontName = record.FooterFontName = "Arial";
    return record;
}

void ReadTextGroup(const std::string& file, const std::string& prefix, ImageTextRecord& record) {
    // DefaultTextGroup sets the flag to 0, so the flag is saved across the reset and put back
    // afterwards.
    const std::int16_t flag = record.CommonTextFlag;
    record = DefaultTextGroup();
    record.CommonTextFlag = flag;
    for (std::size_t i = 0; i < record.HeaderLines.size(); ++i) {
        const std::string index = std::to_string(i);
        // Line keys are numbered from 0, so a group has prefix_HEADER_0 to prefix_HEADER_2 and the
        // same for footers.
        record.HeaderLines[i] = ReadKeyText(file, kTextSection, prefix + "_HEADER_" + index);
        record.FooterLines[i] = ReadKeyText(file, kTextSection, prefix + "_FOOTER_" + index);
    }
    ReadIntegerPair(file, prefix + "_FontSize", record.HeaderFontSize, record.FooterFontSize);
    ReadPair(file, prefix + "_FontName", record.HeaderFontName, record.FooterFontName,
             [](const std::string& half) { return std::optional<std::string>(half); });
    for (std::size_t i = 0; i < record.HeaderStyle.size(); ++i)
        ReadIntegerPair(file, prefix + "_Style_" + std::to_string(i), record.HeaderStyle[i], record.FooterStyle[i]);
    ReadPair(file, prefix + "_Color", record.HeaderColor, record.FooterColor, platform::TextToLong);
    ReadIntegerPair(file, prefix + "_Location", record.HeaderLocation, record.FooterLocation);
}

void ReadTextRecord(SaverContext& context, const std::string& dir, const std::string& imageName) {
    const std::string file = SettingsFileName(context.settings, dir);
    ImageTextRecord& record = context.sound.TextRecord;
    record.CommonTextFlag = ReadKeyInteger(file, kTextSection, "CommonTextFlag", 0);
    // A flag of exactly 1 selects the "Common" group; any other value reads the keys prefixed with
    // the image's own name.
    ReadTextGroup(file, record.CommonTextFlag == 1 ? kCommonTextPrefix : imageName, record);
}

}  // namespace saver
