// The self-extractor stub: a package's installer is this program with the package's archive appended.
#include "platform/files/file_names.h"
#include "tools/setup/folder_window.h"
#include "tools/sfx/installer_run.h"

#include <QApplication>
#include <iostream>

int main(int argc, char** argv) {
    const std::string self = platform::ModuleFileName();
    const std::unique_ptr<setup::UserDialog> terminal = setup::TerminalDialog(std::cin, std::cout, std::cerr);
    if (!setup::DisplayAvailable()) return sfx::RunInstaller(self, *terminal);
    QApplication application(argc, argv);
    const std::unique_ptr<setup::UserDialog> windows = setup::WindowDialog(std::cout, std::cerr);
    return sfx::RunInstaller(self, *windows);
}
