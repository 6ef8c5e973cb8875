#pragma once
// The wizard fixture with the start-up state the pages read: the Windows folder and the home
// folder of the installed wizard, and readers of the keys the pages store in both files.
#include "saverlib/profile_keys.h"
#include "tests/wizard_pages/wizard_fixture.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/wizard_settings.h"

#include <filesystem>
#include <string>
#include <utility>

namespace testsupport {

class SettingsPagesFixture : public WizardFixture {
protected:
    SettingsPagesFixture() {
        state.startup.WindowsDir = temp.WindowsFolder() + "/";
        state.startup.HomeDir = HomeFolder() + "/";
    }

    // The value of key in the saver settings file of the home folder and in the wizard settings file.
    std::pair<std::string, std::string> Stored(const char* key) const {
        return {saver::ReadKeyText(wizard::KeyFileName(state.startup.HomeDir, wizard::kSaverName), wizard::kSaverName, key),
                saver::ReadKeyText(wizard::WizardSettingsFile(state.startup.WindowsDir), wizard::kWizardSection, key)};
    }
    static std::pair<std::string, std::string> Both(const std::string& value) { return {value, value}; }

    // The home folder's settings file made a folder, so that no write to it holds.
    void BlockSaverSettings() const { std::filesystem::create_directories(HomeFile("GLOWMAR.INI")); }
    std::string SaverSettingsText() const { return temp.Read("base/home1/GLOWMAR.INI"); }
};

}  // namespace testsupport
