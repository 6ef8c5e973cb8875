/*
 * Checks how a path is sorted before it is run: a script or a program built for this machine that
 * carries the run permission is runnable. Files lacking that permission, other formats,
 * relocatable objects, other machines and paths that are not regular files each get their own
 * answer. Programs for other machines are made by patching the running test binary's own header.
 */
#include "platform/runtime/runnable_program.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::ProgramCheck;

// This test program's own first bytes with its ELF type or machine changed.
std::string OwnHeadWith(std::size_t offset, std::uint16_t value) {
    // 64 bytes covers a 64-bit ELF header, with e_type at EI_NIDENT and e_machine two bytes after
    // it.
    std::ifstream file("/proc/self/exe", std::ios::binary);
    std::string head(64, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head[offset] = static_cast<char>(value & 0xFF);  // the build machines are little-endian
    head[offset + 1] = static_cast<char>(value >> 8);
    return head;
}

TEST(RunnableProgram, OnlyARunPermittedProgramOfThisMachineOrAScriptIsRunnable) {
    testsupport::TempFolder temp;
    const struct {
        const char* name;
        std::string bytes;
        fs::perms perms;
        ProgramCheck check;
    } cases[] = {
        {"script", "#!/bin/sh\necho\n", fs::perms::owner_all, ProgramCheck::Runnable},
        {"script without run bit", "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write, ProgramCheck::NotPermitted},
        {"windows program", "MZ\x90\0\3\0\0\0", fs::perms::owner_all, ProgramCheck::NotAProgram},
        {"empty", "", fs::perms::owner_all, ProgramCheck::NotAProgram},
        {"object file", OwnHeadWith(EI_NIDENT, ET_REL), fs::perms::owner_all, ProgramCheck::NotAProgram},
        {"other machine", OwnHeadWith(EI_NIDENT + 2, EM_S390), fs::perms::owner_all, ProgramCheck::OtherMachine},
    };
    for (const auto& c : cases) {
        temp.Write(c.name, c.bytes);
        fs::permissions(temp.File(c.name), c.perms);
        EXPECT_EQ(platform::CheckRunnableProgram(temp.File(c.name)), c.check) << c.name;
    }
    // A copy of the running test binary is a real program for this machine.
    fs::copy_file("/proc/self/exe", temp.File("own copy"));
    EXPECT_EQ(platform::CheckRunnableProgram(temp.File("own copy")), ProgramCheck::Runnable);
    fs::create_directories(temp.File("folder"));
    // A folder and a missing path get the same answer.
    EXPECT_EQ(platform::CheckRunnableProgram(temp.File("folder")), ProgramCheck::NotAFile);
    EXPECT_EQ(platform::CheckRunnableProgram(temp.File("missing")), ProgramCheck::NotAFile);
}

}  // namespace
