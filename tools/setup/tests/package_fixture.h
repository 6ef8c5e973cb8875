#pragma once
// Hand-made saver packages, as the wizard's build lays them out, and a fresh home and Windows
// folder to install them into.
#include "platform/runtime/process.h"
#include "tests/support/temp_folder.h"
#include "tools/setup/user_dialog.h"

#include <map>
#include <string>
#include <vector>

namespace setuptest {

struct PackageOptions {
    std::string saverName = "Test Saver";
    int silent = 1;
    bool webUpdate = true;
    std::string installDir = "~/.local/share/savers/Test Saver";
    // The program packed as the engine; empty: the built engine's cabinet.
    std::string engine;
    std::string engineLibraries;  // the library table packed beside that engine
    int startMenuLink = 1;  // the web-site item
    int desktopLink = 0;
};

// The options of another saver, installed into its own folder.
PackageOptions OtherSaver(const std::string& name, const std::string& installDir, int silent = 1);

// A temporary home folder and Windows folder (the test process points at them too, as the
// children it starts do).
class InstallTarget {
public:
    InstallTarget();
    ~InstallTarget();
    InstallTarget(const InstallTarget&) = delete;
    InstallTarget& operator=(const InstallTarget&) = delete;

    const testsupport::TempFolder& Temp() const { return temp_; }
    std::string Home() const { return temp_.File("home"); }
    std::string Windows() const { return temp_.WindowsFolder(); }
    std::string App(const std::string& saver = "Test Saver") const { return Home() + "/.local/share/savers/" + saver; }
    // The variables a child needs to install here and to find no display.
    std::vector<std::string> Environment() const;
    // Every file and folder under the home and the Windows folder.
    std::vector<std::string> Tree() const;

    // Makes a package in folder name of the temporary folder; its path.
    std::string MakePackage(const std::string& name, const PackageOptions& options = {}) const;

private:
    testsupport::TempFolder temp_;
    std::map<std::string, std::string> saved_;
};

// Answers as a user would, and keeps what it was asked and told.
class AnsweringDialog : public setup::UserDialog {
public:
    std::string typedFolder;  // empty: keep the one shown
    bool cancelFolder = false;
    bool confirm = false;
    std::vector<std::string> asked;
    std::vector<std::string> told;

    bool ChooseFolder(const std::string& saverName, std::string& folder, const setup::FolderCheck& check) override {
        asked.push_back(saverName + ": " + folder);
        if (cancelFolder) return false;
        if (!typedFolder.empty() && check(typedFolder).empty()) folder = typedFolder;
        return true;
    }
    bool AskFolder(const setup::FolderQuestion& question, std::string& folder, const setup::FolderCheck& check) override {
        return ChooseFolder(question.title, folder, check);
    }
    bool Confirm(const std::string& question) override {
        asked.push_back(question);
        return confirm;
    }
    bool Prompt(const std::string& request) override { return Confirm(request); }
    void Tell(const std::string& text, bool) override { told.push_back(text); }
};

// The uninstaller of the saver on a terminal, answering its question with answer.
platform::ProcessResult RunUninstaller(const InstallTarget& target, const std::string& saver, const char* answer);
// command run in target's environment with no display, answer on its standard input; its output
// and errors together.
platform::ProcessResult RunOnTerminal(const InstallTarget& target, const std::vector<std::string>& command, const std::string& answer);

// The built support files.
std::string SupportFile(const std::string& name);

}  // namespace setuptest
