// setup.exe: installs the screen saver of the package it is part of.
#include "platform/files/file_names.h"
#include "tools/setup/folder_window.h"
#include "tools/setup/setup_run.h"

#include <QApplication>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    // Any argument gets the usage text and kStopped; nothing is installed.
    if (argc > 1) {
        std::cerr << "usage: setup.exe\nInstalls the screen saver of the package that holds this program.\n";
        return setup::kStopped;
    }
    // The package is the folder that holds this program.
    const std::string package = std::filesystem::path(platform::ModuleFileName()).parent_path().string();
    const std::unique_ptr<setup::UserDialog> terminal = setup::TerminalDialog(std::cin, std::cout, std::cerr);
    // Without a display the terminal asks and tells everything; with one, the window asks and the
    // terminal still takes a silent package's messages.
    if (!setup::DisplayAvailable()) return setup::RunSetup(package, *terminal, *terminal);
    QApplication application(argc, argv);
    const std::unique_ptr<setup::UserDialog> windows = setup::WindowDialog(std::cout, std::cerr);
    return setup::RunSetup(package, *windows, *terminal);
}
