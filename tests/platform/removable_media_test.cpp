#include "platform/files/file_volumes.h"
#include "platform/files/mount_table.h"
#include "platform/files/removable_media.h"
#include "tests/support/disk_drive.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::VolumeTrailer;

// The layer writes what magic its caller names.
constexpr std::string_view kMagic = "TESTVOL1";

using testsupport::ScopedVariable;

// The kernel's mount table: only mounts of device files count, their paths unescaped, whatever
// optional fields stand before the "-".
TEST(MountTable, TakesTheMountsOfDeviceFilesWithTheirPathsUnescaped) {
    // Only three mounts are kept, the root, the vfat disk and the last line. The proc mount's
    // source is not a device file. The line without a dash is dropped, and so is the one that
    // lacks a mount point and options before its dash. The vfat disk has two optional fields
    // before the dash, and its path carries the octal escapes for a space and a backslash.
    const std::string table =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "25 22 0:21 / /proc rw - proc proc rw\n"
        "301 22 8:17 / /media/me/My\\040Disk\\134x rw,nosuid shared:200 master:3 - vfat /dev/sdb1 rw\n"
        "no dash here\n"
        "30 22 8:33 / - vfat /dev/sdc1\n"
        "31 22 8:49 / /half\\04 rw - vfat /dev/disk/by-label/A\\040B";
    const std::vector<platform::DeviceMount> mounts = platform::DeviceMounts(table);
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[0].folder, "/");
    EXPECT_EQ(mounts[1].mountId, "301");
    EXPECT_EQ(mounts[1].majorMinor, "8:17");
    EXPECT_EQ(mounts[1].folder, "/media/me/My Disk\\x");
    EXPECT_EQ(mounts[1].source, "/dev/sdb1");
    EXPECT_EQ(mounts[2].folder, "/half\\04") << "an escape cut short stays as it stands";
    EXPECT_EQ(mounts[2].source, "/dev/disk/by-label/A B");
}

TEST(RemovableMedia, StandInFoldersAreMediaKnownByWhatIsMountedNotWhere) {
    testsupport::TempFolder temp;
    const std::string drive = temp.File("drive");
    const ScopedVariable media(platform::kRemovableMediaVariable, drive + ";" + temp.File("absent"));
    // The quota gives the drive folder 1000 bytes, so its free space is 1000 minus what it holds.
    const ScopedVariable quotas("FOLDER_QUOTAS", "1000:" + drive);
    // The drive folder does not exist yet, so the list is empty.
    EXPECT_TRUE(platform::ListRemovableMedia().empty()) << "no disk inserted";

    fs::create_directories(temp.File("disk1"));
    temp.Write("disk1/old.txt", std::string(300, 'o'));
    fs::rename(temp.File("disk1"), drive);
    const std::vector<platform::RemovableMedium> first = platform::ListRemovableMedia();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].folder, drive);
    // 1000 quota minus the 300-byte file leaves 700.
    EXPECT_EQ(first[0].freeBytes, 700);

    fs::rename(drive, temp.File("disk1"));
    fs::create_directories(temp.File("disk2"));
    fs::rename(temp.File("disk2"), drive);
    const std::vector<platform::RemovableMedium> second = platform::ListRemovableMedia();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].freeBytes, 1000);
    // Swapping in an empty folder at the same path gives the full 1000 free and a new identity.
    EXPECT_NE(second[0].identity, first[0].identity) << "another disk in the same place";
}

TEST(FileVolumes, TrailersRoundTripAndRefuseWhatDoesNotAddUp) {
    // The fields are setId, number, offset, size, totalSize and crc: volume 2 holds bytes 1000 to
    // 1399 of 3000, so it is not the last.
    const VolumeTrailer trailer{0x1122334455667788u, 2, 1000, 400, 3000, 0xCAFEu};
    const std::string bytes = platform::EncodeVolumeTrailer(kMagic, trailer);
    ASSERT_EQ(bytes.size(), platform::kVolumeTrailerSize);
    EXPECT_TRUE(bytes.starts_with(kMagic));
    const std::optional<VolumeTrailer> back = platform::DecodeVolumeTrailer(kMagic, bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->setId, trailer.setId);
    EXPECT_EQ(back->number, 2u);
    EXPECT_EQ(back->offset, 1000u);
    EXPECT_EQ(back->size, 400u);
    EXPECT_EQ(back->totalSize, 3000u);
    EXPECT_EQ(back->crc, 0xCAFEu);
    EXPECT_FALSE(back->Last());

    std::string flipped = bytes;
    // The flipped byte lies past the eight-byte magic.
    flipped[20] ^= 1;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"a byte changed", flipped},
        {"cut short", bytes.substr(1)},
        {"another writer's magic", platform::EncodeVolumeTrailer("OTHERVOL", trailer)},
        {"past the whole file", platform::EncodeVolumeTrailer(kMagic, {1, 2, 2900, 400, 3000, 0})},
        {"a first volume not at the start", platform::EncodeVolumeTrailer(kMagic, {1, 1, 10, 400, 3000, 0})},
        {"a later volume at the start", platform::EncodeVolumeTrailer(kMagic, {1, 3, 0, 400, 3000, 0})},
        {"no bytes", platform::EncodeVolumeTrailer(kMagic, {1, 2, 10, 0, 3000, 0})},
    };
    for (const Case& c : cases) EXPECT_FALSE(platform::DecodeVolumeTrailer(kMagic, c.bytes)) << c.name;

    // Volume 1 keeps the name. Later volumes replace only the last extension with the number
    // padded to three digits, or add one where there is none. Four-digit numbers are written in
    // full.
    EXPECT_EQ(platform::VolumeFileName("saver.exe", 1), "saver.exe");
    EXPECT_EQ(platform::VolumeFileName("saver.exe", 2), "saver.002");
    EXPECT_EQ(platform::VolumeFileName("saver", 12), "saver.012");
    EXPECT_EQ(platform::VolumeFileName("a.b.exe", 1000), "a.b.1000");
}

TEST(FileVolumes, AVolumeIsWrittenWithItsCrcAndADamagedOneIsToldFromAMissingOne) {
    testsupport::TempFolder temp;
    std::string whole;
    // The 5000 bytes repeat a pattern, so any shifted or misplaced copy would differ from the
    // expected substring.
    for (int i = 0; i < 5000; ++i) whole += static_cast<char>(i * 7);
    temp.Write("whole", whole);
    const int source = ::open(temp.File("whole").c_str(), O_RDONLY);
    ASSERT_GE(source, 0);
    // Volume 2 holds 3000 bytes from offset 1000 of the 5000, and crc starts at 0.
    VolumeTrailer trailer{42, 2, 1000, 3000, 5000, 0};
    std::string error;
    ASSERT_TRUE(platform::WriteVolume(kMagic, source, trailer, temp.File("v.002"), 0644, error)) << error;
    ::close(source);
    // The volume file is its 3000 data bytes followed by one trailer.
    EXPECT_EQ(fs::file_size(temp.File("v.002")), 3000 + platform::kVolumeTrailerSize);
    const std::optional<VolumeTrailer> read = platform::ReadVolumeTrailer(kMagic, temp.File("v.002"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->crc, trailer.crc);

    const int out = ::open(temp.File("joined").c_str(), O_WRONLY | O_CREAT, 0600);
    EXPECT_EQ(platform::AppendVolume(temp.File("v.002"), *read, out, error), platform::VolumeRead::Appended);
    ::close(out);
    // Appending writes only the volume's data, bytes 1000 to 3999 of the whole.
    EXPECT_EQ(temp.Read("joined"), whole.substr(1000, 3000));

    std::string bytes = temp.Read("v.002");
    // Byte 100 lies in the data, not the trailer, so the trailer still reads and only the data
    // check fails.
    bytes[100] ^= 1;
    temp.Write("v.002", bytes);
    // O_TRUNC empties the output before the failing appends.
    const int again = ::open(temp.File("joined").c_str(), O_WRONLY | O_TRUNC);
    EXPECT_EQ(platform::AppendVolume(temp.File("v.002"), *read, again, error), platform::VolumeRead::Damaged);
    EXPECT_EQ(platform::AppendVolume(temp.File("gone.002"), *read, again, error), platform::VolumeRead::Unreadable);
    ::close(again);
    // Cut to 2000 bytes, the file keeps data but loses its trailer.
    temp.Write("v.002", bytes.substr(0, 2000));
    EXPECT_FALSE(platform::ReadVolumeTrailer(kMagic, temp.File("v.002"))) << "cut short";
}

}  // namespace
