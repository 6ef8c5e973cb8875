/*
 * Checks that CopyWholeFile either makes the target an exact copy of the source, in content and
 * mode bits, and returns Copied, or returns Failed and leaves the disk unchanged. Each test builds
 * its files in a TempFolder and reads the results back through ReadWholeFile and std::filesystem
 * status.
 */
#include "platform/files/file_copy.h"
#include "platform/files/whole_file.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::CopyOutcome;

TEST(FileCopy, ACopyReplacesTheFileThereAndTakesTheSourcesModeBits) {
    testsupport::TempFolder temp;
    temp.Write("a.jpg", "new bytes");
    // The existing target is longer than the new content, so reading exactly "new bytes"
    // afterwards shows the copy truncates the target rather than writing over its start.
    temp.Write("out/a.jpg", "an older and longer picture");
    // An unusual mode that includes others_write, so matching permissions cannot come from a
    // default mode given to a new file.
    fs::permissions(temp.File("a.jpg"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write);
    // One target already exists and one does not, so replacing and creating must meet the same
    // expectations.
    for (const char* target : {"out/a.jpg", "out/b.jpg"}) {
        SCOPED_TRACE(target);
        ASSERT_EQ(platform::CopyWholeFile(temp.File("a.jpg"), temp.File(target)), CopyOutcome::Copied);
        EXPECT_EQ(platform::ReadWholeFile(temp.File(target)).bytes, "new bytes");
        EXPECT_EQ(fs::status(temp.File(target)).permissions(), fs::status(temp.File("a.jpg")).permissions());
    }
}

TEST(FileCopy, ACopyThatCannotBeMadeLeavesBothSidesAsTheyWere) {
    testsupport::TempFolder temp;
    temp.Write("a.jpg", "picture");
    // link.jpg shares a.jpg's file, so copying onto it would truncate the source itself; the copy
    // has to recognise the same file under another name.
    fs::create_hard_link(temp.File("a.jpg"), temp.File("link.jpg"));
    temp.Write("folder.jpg/inside", "kept");
    struct Case {
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"a.jpg", "a.jpg"},          // onto itself
        {"a.jpg", "link.jpg"},       // onto itself by another name
        {"a.jpg", "folder.jpg"},     // onto a folder
        {"missing.jpg", "b.jpg"},    // from nothing
        {"folder.jpg", "c.jpg"},     // from a folder
        {"a.jpg", "none/a.jpg"},     // into a folder that is not there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(platform::CopyWholeFile(temp.File(c.from), temp.File(c.to)), CopyOutcome::Failed);
        // Checked after every case, so a failed copy that touched the source or the folder's
        // contents is caught at the case that caused it.
        EXPECT_EQ(platform::ReadWholeFile(temp.File("a.jpg")).bytes, "picture");
        EXPECT_EQ(platform::ReadWholeFile(temp.File("folder.jpg/inside")).bytes, "kept");
        EXPECT_FALSE(fs::exists(temp.File("b.jpg")) || fs::exists(temp.File("c.jpg")));
    }
}

}  // namespace
