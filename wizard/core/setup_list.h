#pragma once
// The setup list "setup.lst" of a package: the copy of the template that the build edits key by
// key, so the setup program installs the saver under its name with its program group and files.
#include "platform/files/profile_batch.h"
#include "saverlib/records_state.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace wizard {

inline constexpr const char* kSetupListFile = "setup.lst";
inline constexpr const char* kSetupFilesSection = "Setup1 Files";
// setup / DesktopIcon: the number of the program group's web-site item, whose link goes on the desktop too.
inline constexpr const char* kDesktopIconKey = "DesktopIcon";
// The entries of the template that the build keeps; the first one it adds is File7.
inline constexpr std::int16_t kFirstAddedFileNumber = 7;

// text with its first occurrence of find (case-sensitive) replaced; unchanged without one.
void ReplaceFirst(std::string& text, std::string_view find, std::string_view replacement);

// The value of key in section of folder & "setup.lst", whole; empty when missing.
std::string ReadSetupListValue(const std::string& folder, std::string_view section, std::string_view key);

// The saver's title, program group and its items from the template section "samp2_ss", the web
// site's desktop icon when DesktopLink and StartMenuLink are set, and the download program's entry
// when the web update is on. SetupFileNumber ends at the next free File
// number. False at the first write that failed, or when the saver name cannot be a section name
// (nothing is written then).
bool WriteSetupList(const std::string& buildDir, const saver::ProjectRecord& project, std::int16_t intUpdateFlag,
                    std::int16_t& SetupFileNumber);

// The File entry of a file that the setup program copies into the installation folder.
std::string InstalledFileEntry(std::string_view name);

// The File entries of many files as one session on the list, written once by Commit.
class SetupListFiles {
public:
    explicit SetupListFiles(const std::string& buildDir);
    // Adds the entry of name as File & SetupFileNumber and counts on; false when it was refused.
    bool Add(std::string_view name, std::int16_t& SetupFileNumber);
    // A failed write shows "Error while writing to setup.lst" and gives false.
    bool Commit();

private:
    platform::ProfileBatch list_;
};

// Adds the entry of name as File & SetupFileNumber and counts on; false when the write failed.
bool AddSetupListFile(const std::string& buildDir, std::string_view name, std::int16_t& SetupFileNumber);

}  // namespace wizard
