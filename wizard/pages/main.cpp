/*
 * Entry point of the wizard program. With no arguments it starts the Qt wizard. --help prints the
 * usage, and --install-home, with an optional base folder, installs the home without opening a
 * window. Any other arguments print the usage to stderr and exit with 2. A wizard run keeps one
 * WizardContext, event scheduler and form registry in a PagesContext that every page shares.
 */
#include "platform/desktop/display_colours.h"
#include "platform/files/file_names.h"
#include "platform/files/windows_folder.h"
#include "platform/runtime/event_scheduler.h"
#include "wizard/core/home_install.h"
#include "wizard/core/packaging_steps.h"
#include "wizard/core/wizard_state.h"
#include "wizard/pages/navigation.h"

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kUsage =
    "Usage: pelmora                      start the wizard\n"
    "       pelmora --install-home [BASE] install the wizard's home\n"
    "       pelmora --help                show this text\n"
    "\n"
    "--install-home makes the base folder BASE (default ~/.local/share/pelmora/) and its home\n"
    "folder BASE/files/, copies the support files found beside this program (support/ into the\n"
    "home folder, support/base/ into the base folder) and writes home_dir, FILECOUNT, FILESIZE\n"
    "and SUPFILE1..n with their sizes into pelmora.ini in the Windows folder ($WINDIR, else\n"
    "$XDG_DATA_HOME/windows, else ~/.local/share/windows); a pelmora.ini that cannot be read is\n"
    "kept as pelmora.ini.bak.\n"
    "The projects already in the home folder stay.\n";

// The support files are built beside the program.
std::string SupportFolder() {
    // ModuleFileName is the running program's path; for example, bin/pelmora gives bin/support.
    return (std::filesystem::path(platform::ModuleFileName()).parent_path() / "support").string();
}

int InstallHome(const std::string& base) {
    wizard::HomeInstallation installed;
    std::string error;
    // The trailing slash matters because the summary below joins "pelmora.ini" directly onto
    // windowsDir.
    const std::string windowsDir = platform::GetWindowsDirectory() + "/";
    if (!wizard::InstallHome(base, SupportFolder(), windowsDir, installed, error)) {
        std::fprintf(stderr, "pelmora: %s\n", error.c_str());
        return 1;
    }
    // A non-empty settingsKeptAs means an unreadable settings file was backed up and replaced; the
    // install still counts as a success.
    if (!installed.settingsKeptAs.empty())
        std::printf("The settings file could not be read and was kept as %s; a fresh one was written.\n",
                    installed.settingsKeptAs.c_str());
    std::printf("Home folder: %s\nSettings: %spelmora.ini\nSupport files: %zu (%s)\n", installed.homeFolder.c_str(),
                windowsDir.c_str(), installed.supportFiles.size(), wizard::SizeText(installed.supportBytes).c_str());
    return 0;
}

int RunWizard(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("pelmora");
    // Returns 1, before any form is built, when the display has too few colours.
    if (platform::RefuseDisplayOfTooFewColours("pelmora")) return 1;
    // The wizard ends when its forms say so, not when Qt sees no window.
    QApplication::setQuitOnLastWindowClosed(false);

    wizard::WizardContext state;
    platform::EventScheduler scheduler;
    // The registry ends the Qt loop with the status its forms give.
    wizard::WizardForms forms([](int status) { QApplication::exit(status); });
    wizard::PagesContext context{state, scheduler, forms};
    wizard::ShowWelcomePage(context);
    // The welcome page can end the wizard while it loads. An exit call made before exec does not
    // stop a loop that is not yet running, so the recorded status is returned here instead.
    if (forms.Ended()) return forms.ExitStatus();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    // Only argv[1] decides the mode; an empty string stands for no argument.
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--help" && argc == 2) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // At most one further argument, the base folder, is accepted; without it, DefaultBaseFolder is
    // used.
    if (first == "--install-home" && argc <= 3) return InstallHome(argc == 3 ? argv[2] : wizard::DefaultBaseFolder());
    if (argc > 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return RunWizard(argc, argv);
}
