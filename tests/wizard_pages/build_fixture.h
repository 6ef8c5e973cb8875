/*
 * Sets up a small project ready to build, as a fixture on top of `WizardFixture`. The settings
 * file has `home_dir`, FILESIZE, FILECOUNT and SUPFILE keys, and the home folder holds the support
 * files they list. The fixture also makes five pictures, an image list, a sound tied to one
 * picture, and the matching wizard state. `Open` shows the destination page with a kind chosen.
 * `Names` and `NoStaging` let tests check, in sorted form, what a build left in a folder.
 */
#pragma once
// A small project ready to build: its pictures, manifest and sound, and the support files of an
// installed home folder.
#include "platform/forms/form_combo_box.h"
#include "tests/wizard_pages/wizard_fixture.h"
#include "wizard/pages/destination_page.h"
#include "wizard/pages/navigation.h"

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The five pictures of a small project, a manifest and a sound, and the support files of an
// installed home folder.
class BuildSequence : public WizardFixture {
protected:
    BuildSequence() {
        const std::vector<std::string> support = {"setxx.ex_", "setxx.ls_", "setxx1.ex_", "readxx.tx_", "readxxp.tx_",
                                                  "diskno.txt", "glowmar1.cab", "glowmar3.cab", "autorun.sh"};
        // Lines end in "\r\n", and FILECOUNT is 9, the number of entries in `support`.
        std::string keys = "[pelmora]\r\nhome_dir=" + HomeFolder() + "/\r\nFILESIZE=1000\r\nFILECOUNT=" + std::to_string(support.size()) + "\r\n";
        for (std::size_t n = 0; n < support.size(); ++n) {
            // SUPFILE keys are numbered from 1, so this gives SUPFILE1=setxx.ex_ through
            // SUPFILE9=autorun.sh.
            keys += "SUPFILE" + std::to_string(n + 1) + "=" + support[n] + "\r\n";
            // Each support file holds its own name, except setxx.ls_, which gets a [setup] section
            // with a Title key.
            temp.Write("base/home1/" + support[n], support[n] == "setxx.ls_" ? "[setup]\r\nTitle=samp2_ss\r\n" : support[n]);
        }
        WriteWizardSettings(keys);
        // These two go into the home folder without SUPFILE keys.
        for (const char* name : {"blank.cab", "autorxx.in_"}) temp.Write(std::string("base/home1/") + name, name);
        temp.Write("base/ssicon.ico", "icon");
        std::filesystem::create_directories(temp.File("pictures"));
        for (const char* name : {"One.JPG", "two.bmp", "three.gif", "four.jpg", "five.bmp"}) {
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            // Names ending "gif" are saved in PNG format. For the rest, the null format lets Qt
            // choose from the file's extension.
            picture.save(QString::fromStdString(temp.File(std::string("pictures/") + name)),
                         std::string(name).ends_with("gif") ? "PNG" : nullptr);
        }
        temp.Write("base/home1/imglist.dat", "\"One.JPG\"\r\n");  // where the image-folder page writes it
        temp.Write("sounds/bell.wav", "RIFF");

        // Every folder in the state ends with "/", as the readers' paths do.
        state.startup.WindowsDir = temp.WindowsFolder() + "/";
        state.startup.HomeDir = HomeFolder() + "/";
        state.startup.WizardDir = BaseFolder() + "/";
        state.startup.SupportFileCount = static_cast<std::int16_t>(support.size());
        state.startup.Project.SaverName = "Sea Views";
        state.settings.ImageDir = temp.File("pictures/");
        // `ImageCount` matches the five pictures, and the one sound entry links bell.wav in
        // sounds/ to two.bmp.
        state.build.ImageCount = 5;
        state.build.DiskCount = 1;
        state.sound.SoundCount = 1;
        state.sound.SoundImageName[0] = "two.bmp";
        state.sound.SoundFileName[0] = "bell.wav";
        state.sound.SoundFolder[0] = temp.File("sounds/");
    }

    // Shows the destination page, then chooses the kind by the list index equal to its enum value.
    wizard::Form2& Open(wizard::DestinationKind kind) {
        wizard::ShowDestinationPage(context);
        wizard::Form2& page = *Loaded<wizard::Form2>();
        page.DestList->SetListIndex(static_cast<int>(kind));
        return page;
    }

    std::vector<std::string> Names(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        // Sorted, so matchers like `ElementsAre` can compare against a fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Nothing of a staging folder is left in folder.
    bool NoStaging(const std::string& folder) const {
        // A folder that does not exist counts as holding no staging folder.
        const std::vector<std::string> names = std::filesystem::exists(folder) ? Names(folder) : std::vector<std::string>{};
        return std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.starts_with("sstemp"); });
    }

    std::string Output() const { return BaseFolder() + "/output"; }
};

}  // namespace testsupport
