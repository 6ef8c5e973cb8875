/*
 * Extends the dialog fixture with the web update switched on. It creates picture and home folders
 * in the temporary tree and sets the update fields in memory, then writes a settings file holding
 * the same values, so windows that read memory and windows that read the file start alike.
 */
#pragma once
// The dialogs' context with the web update switched on, for the web-update windows.
#include "saverlib/main_settings.h"
#include "saverlib/profile_keys.h"
#include "tests/dialogs/dialog_fixture.h"

#include <filesystem>

namespace testsupport {

class WebUpdateFixture : public DialogFixture {
protected:
    WebUpdateFixture() {
        saver::SettingsState& s = saver.settings;
        s.ImageDir = temp.File("pictures") + "/";
        s.HomeDir = temp.File("home");
        std::filesystem::create_directories(s.ImageDir);
        std::filesystem::create_directories(s.HomeDir);
        s.IntUpdateFlag = 1;
        s.IntUpdateLoc = "https://example.org/pics/";
        s.IntUpdateFreq = 1;
        s.IntUpdWait = 2;
        // Besides the fields set above, the file also holds DisableIntUpdate=0 and
        // HideUpdateUrl=0. StoredKey reads single keys back from this file's main section.
        temp.Write("windows/GLOWMAR.INI", "; the saver's settings\n[GLOWMAR]\nIntUpdateFlag=1\nDisableIntUpdate=0\n"
                                          "IntUpdateLoc=https://example.org/pics/\nHideUpdateUrl=0\nIntUpdateFreq= 1\n"
                                          "IntUpdWait= 2\n");
    }

    std::string SettingsFile() const { return saver::SettingsFileName(saver.settings, saver.settings.WindowsDir); }
    std::string StoredKey(const char* key) const { return saver::ReadKeyText(SettingsFile(), saver::kMainSection, key); }

};

}  // namespace testsupport
