#pragma once
// Removable media stood in by folders (platform/files/removable_media.h): one drive whose disks
// are folders, the inserted one standing in the drive's place with the room the quota gives.
#include "tests/support/temp_folder.h"

#include <cstdint>
#include <string>

namespace testsupport {

// Sets an environment variable for the object's life.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
};

class DiskDrive {
public:
    // The drive temp.File("drive"); each disk takes at most quota bytes.
    DiskDrive(const TempFolder& temp, std::int64_t quota);

    // Where disk number is kept while it is not inserted.
    std::string Disk(int number) const;
    // Takes the inserted disk out and puts disk number in, made blank when it is new.
    void Insert(int number);
    void TakeOut();
    const std::string& Path() const { return drive_; }

private:
    const TempFolder& temp_;
    std::string drive_;
    ScopedVariable media_;
    ScopedVariable quota_;
    int inserted_ = 0;
};

}  // namespace testsupport
