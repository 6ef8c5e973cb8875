/*
 * Folders stand in for a removable drive and its disks. Inserting a disk renames its folder to the
 * drive's path and taking it out renames it back, while environment variables point the
 * removable-media code at the drive and set its quota.
 */
#include "tests/support/disk_drive.h"

#include "platform/files/removable_media.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {

namespace fs = std::filesystem;

// Overwrites any earlier value; the destructor unsets the variable and does not restore what was
// there before.
ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name_(name) { ::setenv(name, value.c_str(), 1); }

ScopedVariable::~ScopedVariable() { ::unsetenv(name_); }

DiskDrive::DiskDrive(const TempFolder& temp, std::int64_t quota)
    : temp_(temp), drive_(temp.File("drive")), media_(platform::kRemovableMediaVariable, drive_),
      quota_("FOLDER_QUOTAS", std::to_string(quota) + ":" + drive_) {}

std::string DiskDrive::Disk(int number) const { return temp_.File("disk" + std::to_string(number)); }

void DiskDrive::Insert(int number) {
    TakeOut();
    // Does nothing when the disk's folder already exists, so only a new disk starts blank.
    fs::create_directories(Disk(number));
    fs::rename(Disk(number), drive_);
    inserted_ = number;
}

void DiskDrive::TakeOut() {
    // 0 means no disk is in, so disk numbers must not be 0.
    if (inserted_ != 0) fs::rename(drive_, Disk(inserted_));
    inserted_ = 0;
}

}  // namespace testsupport
