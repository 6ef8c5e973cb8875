// bins42.exe: removes a saver that setup.exe installed.
#include "tools/setup/folder_window.h"
#include "tools/setup/setup_run.h"
#include "tools/setup/uninstall_run.h"

#include <QApplication>
#include <iostream>

// At most one argument, the saver's name; with none, the uninstaller picks the only installed
// saver.
int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: bins42.exe [SAVER NAME]\nRemoves what the setup of that saver installed.\n";
        return setup::kStopped;
    }
    const std::string saver = argc == 2 ? argv[1] : "";
    // Without a display it talks over the standard streams and never builds a QApplication.
    if (!setup::DisplayAvailable()) {
        const std::unique_ptr<setup::UserDialog> terminal = setup::TerminalDialog(std::cin, std::cout, std::cerr);
        return setup::RunUninstall(saver, *terminal);
    }
    // The QApplication must exist before the window dialog is made; the run's status is the exit
    // code.
    QApplication application(argc, argv);
    const std::unique_ptr<setup::UserDialog> windows = setup::WindowDialog(std::cout, std::cerr);
    return setup::RunUninstall(saver, *windows);
}
