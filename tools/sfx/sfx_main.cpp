// The self-extractor stub: a package's installer is this program with the package's archive appended.
#include "platform/files/file_names.h"
#include "platform/files/file_volumes.h"
#include "wizard/core/installer_volumes.h"
#include "tools/setup/folder_window.h"
#include "tools/sfx/disk_relaunch.h"
#include "tools/sfx/installer_run.h"

#include <QApplication>
#include <iostream>

namespace {

// The QApplication is only made when a display is there, and it may take its own switches out of
// argc and argv.
int Run(int& argc, char** argv, const std::string& installer) {
    const std::unique_ptr<setup::UserDialog> terminal = setup::TerminalDialog(std::cin, std::cout, std::cerr);
    if (!setup::DisplayAvailable()) return sfx::RunInstaller(installer, *terminal);
    QApplication application(argc, argv);
    const std::unique_ptr<setup::UserDialog> windows = setup::WindowDialog(std::cout, std::cerr);
    return sfx::RunInstaller(installer, *windows);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string self = platform::ModuleFileName();
    const std::optional<std::string> firstDisk = sfx::FirstDiskOfCopy(argc, argv);
    // Only the stub started from a first disk is relaunched. If the relaunch fails, it runs on
    // from the disk.
    if (!firstDisk && platform::ReadVolumeTrailer(wizard::kInstallerVolumeMagic, self)) sfx::RelaunchFromCopy(self);
    // A value of 1 hides the switch and the disk's path from the toolkit.
    int arguments = firstDisk ? 1 : argc;  // the copy's switch is not for the toolkit
    // The copy installs from the first disk's file it was given, not from itself.
    const int status = Run(arguments, argv, firstDisk.value_or(self));
    // Runs after the installer ends, whatever status it returned.
    if (firstDisk) sfx::RemoveCopy(self);
    return status;
}
