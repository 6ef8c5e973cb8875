/*
 * Checks CheckFolderPath, which reports the first problem found in a folder path or None, and
 * IsBareName, which accepts only a plain file name.
 */
#include "platform/files/path_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::FolderPathProblem;

struct FolderCase {
    std::string text;
    FolderPathProblem problem;
};

TEST(PathChecks, AFolderGetsItsFirstProblem) {
    // Paths must start with "/" or "~/" and may end in a slash. 254 letters plus the slash pass
    // while 255 is too long. "~" alone or "~user" is not full, and a DEL counts as a control
    // character.
    const FolderCase cases[] = {
        {"/opt/savers/My Saver", FolderPathProblem::None},
        {"~/.local/share/savers/x/", FolderPathProblem::None},
        {"/", FolderPathProblem::None},
        {"", FolderPathProblem::Empty},
        {"/" + std::string(254, 'a'), FolderPathProblem::None},
        {"/" + std::string(255, 'a'), FolderPathProblem::TooLong},
        {"/a\nb", FolderPathProblem::ControlCharacter},
        {"/a\x7f", FolderPathProblem::ControlCharacter},
        {"/a/*", FolderPathProblem::Wildcard},
        {"relative/x", FolderPathProblem::NotFull},
        {"~", FolderPathProblem::NotFull},
        {"~user/x", FolderPathProblem::NotFull},
        {"~/../elsewhere", FolderPathProblem::DotPart},
        {"/a/./b", FolderPathProblem::DotPart},
        {"/a//b", FolderPathProblem::EmptyPart},
        {"//a", FolderPathProblem::EmptyPart},
    };
    for (const FolderCase& c : cases) EXPECT_EQ(platform::CheckFolderPath(c.text), c.problem) << c.text;
}

TEST(PathChecks, ABareNameHoldsNoFolder) {
    EXPECT_TRUE(platform::IsBareName("glowmar.exe"));
    EXPECT_TRUE(platform::IsBareName(".exe"));
    EXPECT_TRUE(platform::IsBareName(std::string(255, 'a')));
    // An empty name, a dot name, a slash, a control character or 256 characters are refused, while
    // 255 characters or a leading dot pass.
    const std::string refused[] = {"", ".", "..", "sub/glowmar.exe", "a\tb", std::string(256, 'a')};
    for (const std::string& name : refused) EXPECT_FALSE(platform::IsBareName(name)) << name;
}

}  // namespace
