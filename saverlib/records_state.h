#pragma once
// The two record files of a saver in memory: the user record (the saver's own password) and the
// project record (its name, About lines and links), with the captions derived from the latter.
#include <array>
#include <cstdint>
#include <string>

namespace saver {

struct UserRecordState {
    // Held exactly as read, so that a write puts each back in its place.
    std::string ReservedText1;
    std::string ReservedText2;
    std::string ReservedText3;
    // The salted hash of the saver's own password; empty when none is set.
    std::string SaverPassword;
    std::int16_t PasswordProtect = 0;  // 1: the saver's own password is asked for

    bool operator==(const UserRecordState&) const = default;
};

inline constexpr std::size_t kAboutLineCount = 11;
inline constexpr std::size_t kAboutCaptionCount = 13;
inline constexpr std::size_t kSettingsCaptionCount = 5;

// The fields in file order; every reserved and unused field is carried as read.
struct ProjectRecord {
    std::string ReservedTextA;  // stored scrambled
    std::int16_t ReservedNumberA = 0;
    std::string ReservedTextB;  // stored scrambled
    std::string SaverName;
    std::string SaverNameSuffix;
    std::string UnusedName;
    std::array<std::string, kAboutLineCount> AboutLines;
    std::array<std::string, kAboutLineCount> SettingsLines;
    std::array<std::int16_t, kAboutLineCount> LinkFlags{};  // 1: the About line is a web link
    std::array<std::string, kAboutLineCount> LinkUrls;
    std::int16_t LinkCount = 0;
    std::string WebSiteName;
    std::array<std::string, 2> UnusedSiteNames;
    std::string WebSiteAddress;
    std::array<std::string, 2> UnusedSiteAddresses;
    std::int16_t StartMenuLink = 0;
    std::int16_t DesktopLink = 0;
    std::string InstallDir;
    std::array<std::string, 2> UnusedFolders;
    std::array<std::string, 6> ReservedTexts;
    std::int16_t ReservedNumberB = 0;
    std::array<std::string, 4> ReservedList;
    std::int16_t ReservedNumberC = 0;
    std::string ReservedTextC;  // stored scrambled; the engine keeps it so

    // Not part of the file: filled by MakeCaptions.
    std::array<std::string, kAboutCaptionCount> AboutCaptions;
    std::array<std::string, kSettingsCaptionCount> SettingsCaptions;

    bool operator==(const ProjectRecord&) const = default;
};

}  // namespace saver
