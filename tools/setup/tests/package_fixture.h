#pragma once
// Hand-made saver packages, as the wizard's build lays them out, and a fresh home and Windows
// folder to install them into.
#include "tests/support/temp_folder.h"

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

// The built support files.
std::string SupportFile(const std::string& name);

}  // namespace setuptest
