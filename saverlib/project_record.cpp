/*
 * Reads, writes and prepares the project record. One layout lambda lists the record's fields in
 * file order, and it is handed to both the generic decoder and the encoder, so reading and writing
 * cannot disagree on that order. Loading decodes the file and falls back to an empty record on any
 * failure. It then unscrambles two reserved texts with a key built from the settings. MakeCaptions
 * and ResolveLink then work on the loaded About and Settings lines.
 */
#include "saverlib/project_record.h"

#include "platform/files/file_names.h"
#include "platform/files/whole_file.h"
#include "saverlib/field_scramble.h"
#include "saverlib/record_codec.h"
#include "saverlib/text_routines.h"

namespace saver {

namespace {

constexpr std::int16_t kLinked = 1;
constexpr std::size_t kShownAboutLines = 10;

constexpr auto kProjectRecordLayout = [](auto& record, auto& fields) {
    // Arrays are walked in index order, so each array's element 0 comes first in the file.
    const auto texts = [&](auto& list) {
        for (auto& text : list) fields.Text(text);
    };
    fields.Text(record.ReservedTextA);
    fields.Integer(record.ReservedNumberA);
    fields.Text(record.ReservedTextB);
    fields.Text(record.SaverName);
    fields.Text(record.SaverNameSuffix);
    fields.Text(record.UnusedName);
    texts(record.AboutLines);
    texts(record.SettingsLines);
    for (auto& flag : record.LinkFlags) fields.Integer(flag);
    texts(record.LinkUrls);
    fields.Integer(record.LinkCount);
    fields.Text(record.WebSiteName);
    texts(record.UnusedSiteNames);
    fields.Text(record.WebSiteAddress);
    texts(record.UnusedSiteAddresses);
    fields.Integer(record.StartMenuLink);
    fields.Integer(record.DesktopLink);
    fields.Text(record.InstallDir);
    texts(record.UnusedFolders);
    texts(record.ReservedTexts);
    fields.Integer(record.ReservedNumberB);
    texts(record.ReservedList);
    fields.Integer(record.ReservedNumberC);
    fields.Text(record.ReservedTextC);
};

}  // namespace

std::optional<ProjectRecord> DecodeProjectRecord(std::string_view bytes) {
    return DecodeRecord<ProjectRecord>(bytes, kProjectRecordLayout);
}

std::optional<std::string> EncodeProjectRecord(const ProjectRecord& record) {
    return EncodeRecord(record, kProjectRecordLayout);
}

std::string ProjectRecordFileName(const SettingsState& settings) {
    // Plain concatenation, so WindowsDir must already end in a separator: "dir/" and "show" give
    // "dir/show.lir".
    return settings.WindowsDir + settings.AppName + ".lir";
}

void LoadProjectRecord(ProjectRecord& Project, const SettingsState& settings, const std::string& path) {
    const platform::WholeFile file = platform::ReadWholeFile(platform::ResolveFileName(path));
    std::optional<ProjectRecord> record;
    if (file.state == platform::WholeFile::State::Read) record = DecodeProjectRecord(file.bytes);
    // A failed read and a failed decode both leave a default record, so the unscrambling below
    // always runs, on empty texts too.
    Project = std::move(record).value_or(ProjectRecord{});
    const std::string key = RecordKey(settings);
    ScrambleField(Project.ReservedTextA, key);
    ScrambleField(Project.ReservedTextB, key);
}

void MakeCaptions(ProjectRecord& Project) {
    for (std::size_t i = 0; i < kAboutCaptionCount; ++i)
        Project.AboutCaptions[i] = i < kShownAboutLines ? DoubleAmpersands(Project.AboutLines[i]) : std::string();
    for (std::size_t i = 0; i < kSettingsCaptionCount; ++i)
        Project.SettingsCaptions[i] = DoubleAmpersands(Project.SettingsLines[i]);
}

std::string ResolveLink(const ProjectRecord& Project, std::string_view name) {
    std::string result;
    for (std::size_t i = 0; i < kAboutLineCount; ++i)
        if (Project.AboutLines[i] == name && Project.LinkFlags[i] == kLinked) result = Project.LinkUrls[i];
    return result;
}

}  // namespace saver
