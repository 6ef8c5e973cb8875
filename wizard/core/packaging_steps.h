#pragma once
// The steps that fill a package's build folder from its gathered files: the support files, the
// pictures, the sounds and a CD's autorun files, each picture and sound registered in the setup
// list. Between files the build's windows get their events and a raised CancelBuild stops the
// step. A disk that is full, fixed or removable, stops the build with one message that says what
// was needed and what was free: the staged files are never spread over disks.
#include "wizard/core/package_files.h"
#include "wizard/core/wizard_state.h"

#include <cstdint>
#include <functional>
#include <string>

namespace wizard {

struct BuildTarget {
    std::function<void()> PumpEvents;
    std::function<void(std::int16_t current)> ShowProgress;  // after each file, with CurFile
};

// "There is not enough free space ..." with both numbers; free -1 is unknown.
std::string NoRoomText(const std::string& folder, std::int64_t needed, std::int64_t free);
// bytes as a person reads them: "200 bytes", or "29.4 MB (30778253 bytes)".
std::string SizeText(std::int64_t bytes);

// Each returns false once the build is to stop (CancelBuild is -1 then); a failure has been shown.
// The copy steps count CurFile on from its value and lower BuildFreeBytes by what they copied.
bool CopySupportFiles(WizardContext& wizard, const PackageFiles& files, const BuildTarget& target);
bool CopyImageFiles(WizardContext& wizard, const PackageFiles& files, const BuildTarget& target);
bool CopySoundFiles(WizardContext& wizard, const PackageFiles& files, const BuildTarget& target);
bool CopyAutorunFiles(WizardContext& wizard, const PackageFiles& files, const BuildTarget& target);

}  // namespace wizard
