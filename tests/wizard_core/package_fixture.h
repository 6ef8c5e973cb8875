/*
 * Builds, under a temporary folder, the files that one packaging build reads, and points a
 * WizardContext at them. The constructor writes pelmora.ini in the windows folder with home_dir,
 * FILECOUNT and one SUPFILEn key per support file. It then creates each support file and sets the
 * state's folders, its one sound and the build target. Derived tests change the state or the
 * files, call the packaging steps and read the build folder through BuildFiles. Meanwhile messages
 * records the message boxes that were shown.
 */
#pragma once
// A small project as the build meets it: an installed home folder with its support files and the
// project's own files with the picture list, an image folder with pictures, a file that is no picture and a hidden one,
// and a sound.
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"
#include "wizard/core/wizard_state.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testsupport {

class PackageFixture : public ::testing::Test {
protected:
    PackageFixture() {
        const std::vector<std::string> support = {"setxx.ex_", "setxx.ls_", "setxx1.ex_", "readxx.tx_",
                                                  "readxxp.tx_", "diskno.txt", "glowmar1.cab", "glowmar3.cab"};
        // Lines end in CRLF. FILECOUNT matches the SUPFILE keys written below, which are numbered
        // from 1.
        std::string keys = "[pelmora]\r\nhome_dir=" + temp.File("base/files/") + "\r\nFILECOUNT=" +
                           std::to_string(support.size()) + "\r\n";
        for (std::size_t n = 0; n < support.size(); ++n) {
            keys += "SUPFILE" + std::to_string(n + 1) + "=" + support[n] + "\r\n";
            // setxx.ls_ gets the setup-list template. Every other support file holds "bytes of"
            // plus its name, so each copy can be traced to its source.
            temp.Write("base/files/" + support[n], support[n] == "setxx.ls_" ? kTemplate : "bytes of " + support[n]);
        }
        temp.Write("windows/pelmora.ini", keys);
        // Home-folder files that are not SUPFILE entries, written the same traceable way.
        for (const char* name : {"blank.cab", "autorxx.in_", "GLOWMAR.INI", "GLOWMAR.lir"})
            temp.Write(std::string("base/files/") + name, std::string("bytes of ") + name);
        temp.Write("base/ssicon.ico", "icon");
        temp.Write("pictures/Sunset.JPG", std::string(100, 's'));
        temp.Write("pictures/beach.gif", std::string(50, 'b'));
        // Lists only Sunset.JPG, even though beach.gif is also in the folder.
        temp.Write("base/files/imglist.dat", "\"Sunset.JPG\"\r\n");  // where the image-folder page writes it
        // No picture, so it must stay out of the package.
        temp.Write("pictures/notes.txt", "not packed");
        temp.Write("pictures/._Sunset.JPG", "another system's notes on a copied file");  // hidden: not packed
        temp.Write("sounds/Chime.wav", std::string(30, 'c'));
        std::filesystem::create_directories(temp.File("build"));

        state.startup.WindowsDir = temp.WindowsFolder() + "/";
        state.startup.HomeDir = temp.File("base/files/");
        state.startup.WizardDir = temp.File("base/");
        // Matches the FILECOUNT written into pelmora.ini.
        state.startup.SupportFileCount = static_cast<std::int16_t>(support.size());
        state.startup.Project.SaverName = "Sea Views";
        state.settings.ImageDir = temp.File("pictures/");
        // One sound, with its name and its folder held apart at index 0.
        state.sound.SoundCount = 1;
        state.sound.SoundFileName[0] = "Chime.wav";
        state.sound.SoundFolder[0] = temp.File("sounds/");
        state.build.BuildDir = temp.File("build/");
        // -1 means the free bytes were not read beforehand; the full-disk test sets it both ways.
        state.build.BuildFreeBytes = -1;
        // Building starts at the first disk.
        state.build.CurDisk = 1;
    }

    // The setup-list template copied in as setxx.ls_. It has one section for the program's icon
    // and one for its files.
    static constexpr const char* kTemplate =
        "[setup]\r\nTitle=samp2_ss\r\n[samp2_ss]\r\nICon1=\"$(WinPath)glowmar /s\"\r\nTitle1=samp2_ss\r\n"
        "[Setup1 Files]\r\nFile1=@glowmar,$(WinPath),,,01/01/26 12:00:00 AM,0,1.0.0.0\r\n";

    // Names only the files directly in the build folder, sorted so tests can compare them against
    // a fixed list.
    std::vector<std::string> BuildFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temp.File("build")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder temp;
    MessageBoxRecorder messages;
    wizard::WizardContext state;
};

}  // namespace testsupport
