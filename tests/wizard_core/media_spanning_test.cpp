/*
 * Checks that SpanOntoMedia writes a 2500-byte file across a simulated drive, swapping disks
 * through the next-disk callback. Each disk must be reported as it is written, together with the
 * set's final total. The recorded pairs must run 1, 2, 3 and so on, each carrying
 * progress.volumes. This rules out a disk announced with an early count.
 */
#include "tests/support/disk_drive.h"
#include "tests/support/temp_folder.h"
#include "wizard/core/media_spanning.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// Each disk written is told with the set's total as the disks' room makes it, and the count of
// disks written is the real one.
TEST(MediaSpanning, EachDiskIsToldOfTheSetsRealTotal) {
    testsupport::TempFolder temp;
    temp.Write("whole.exe", std::string(2500, 'x'));
    testsupport::DiskDrive drive(temp, 1000);
    // The first disk is in place before spanning starts; the callback inserts each later one.
    drive.Insert(1);
    int inserted = 1;
    wizard::SpanProgress progress;
    std::vector<std::pair<int, int>> told;
    progress.writing = [&](std::int32_t disk, std::int32_t total) { told.emplace_back(disk, total); };
    std::string error;
    const wizard::SpanOutcome outcome = wizard::SpanOntoMedia(temp.File("whole.exe"), "sea.exe", 100,
                                                      [&](std::int32_t) {
                                                          // Inserts the next numbered disk and returns true so
                                                          // the spanning goes on.
                                                          drive.Insert(++inserted);
                                                          return true;
                                                      },
                                                      progress, error);
    ASSERT_EQ(outcome, wizard::SpanOutcome::Written) << error;
    // The test expects the file to need at least three disks.
    ASSERT_GE(progress.volumes, 3);
    ASSERT_EQ(told.size(), static_cast<std::size_t>(progress.volumes));
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].first, static_cast<int>(i + 1));
        EXPECT_EQ(told[i].second, progress.volumes);
    }
}

}  // namespace
