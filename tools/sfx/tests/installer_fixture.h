#pragma once
// Installers made as the build makes them, or by hand around the shipped stub, and run as a
// receiver runs them: on the terminal, in a home folder of the test's own.
#include "saverlib/project_record.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace sfx_test {

// A package whose setup only writes down how it was started and fails with status 7.
inline constexpr const char* kRecordingSetup =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$0\" \"$#\" \"$(pwd)\" > \"$SETUP_RECORD\"\n"
    "ls \"$(dirname \"$0\")\" >> \"$SETUP_RECORD\"\n"
    "readlink \"/proc/$PPID/exe\" > \"$SETUP_RECORD.parent\"\n"
    "exit 7\n";

using Files = std::vector<std::pair<std::string, std::string>>;

class Installer : public ::testing::Test {
protected:
    Installer();

    static constexpr const char* kImagesFolder = "~/.local/share/savers/Screen Saver Name";

    // The installer made the way the build makes it: of the setup package, or with imagesOnly
    // of the pictures alone.
    std::string Build(std::int16_t imagesOnly = 0);
    // The shipped stub with an archive of the settings lines and files (of mode), at name in the
    // test folder.
    std::string Make(const std::string& name, const std::string& settings, const Files& files, mode_t mode = 0644) const;

    // Runs the installer on the terminal (no display), answering its questions with answers; -1
    // when a signal ended it.
    int Run(const std::string& installer, const std::string& answers = "y\n");
    // As Run, with the installer started by a command in front of it (its first words).
    int Run(const std::vector<std::string>& command, const std::string& answers);
    // As Run, without waiting: the started installer.
    void Start(class QProcess& process, const std::string& installer);
    void Start(class QProcess& process, const std::vector<std::string>& command);

    bool SetupRan() const;
    bool CacheIsEmpty() const;

    testsupport::TempFolder temp;
    std::string package;
    std::string pictures;
    std::string out;
    std::string home;
    saver::ProjectRecord project;
    QProcessEnvironment environment;
    std::string output;
};

}  // namespace sfx_test
