// The image-folder page's Next and "Distribute Images ONLY": what they check, ask and store.
#include "wizard/pages/sel_dir_page.h"

#include "platform/files/folder_listing.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_dir_list.h"
#include "platform/forms/form_file_list.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/message_box.h"
#include "platform/runtime/runnable_program.h"
#include "saverlib/forms/file_chooser.h"
#include "saverlib/image_list.h"
#include "saverlib/text_routines.h"
#include "wizard/core/disk_estimate.h"
#include "wizard/core/image_manifest.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/settings_key_names.h"
#include "wizard/core/sound_list.h"
#include "wizard/core/wizard_settings.h"
#include "wizard/pages/key_write_check.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/page_store.h"

#include <filesystem>
#include <optional>

namespace wizard {

namespace {

// A name as a message can show it: control characters would break or hide the line.
std::string Shown(const std::string& name) {
    std::string shown = name;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return shown;
}

std::string NameLines(const std::vector<std::string>& names) {
    std::string lines;
    // Each name starts its own line after a carriage return, so the list can follow a message's
    // heading directly.
    for (const std::string& name : names) lines += "\r" + Shown(name);
    return lines;
}

// Why the engine could not start the projector, or nothing when it can.
std::optional<std::string> ProjectorFault(const std::string& path) {
    const char* reason = nullptr;
    switch (platform::CheckRunnableProgram(path)) {
        // A runnable program yields nothing. Each other result gives its own reason, which is
        // appended to the fixed heading below.
        case platform::ProgramCheck::Runnable: return std::nullopt;
        case platform::ProgramCheck::NotAFile: reason = "it is not a file."; break;
        case platform::ProgramCheck::NotPermitted: reason = "it may not be run; set its run permission first."; break;
        case platform::ProgramCheck::NotAProgram:
            reason = "it is not a program of this system (a projector made for Windows shows nothing here).";
            break;
        case platform::ProgramCheck::OtherMachine: reason = "it is a program for another kind of processor."; break;
    }
    return "The projector " + Shown(path) + " cannot run on this system:\r" + reason;
}

}  // namespace

void SelDir::DistributeImagesOnly() {
    // ImagesOnly is cleared before asking, so a No leaves the flag at 0. Yes sets it to -1 and
    // runs the usual Next, which then routes to the destination page.
    PageSettingsState& settings = context_.wizard.settings;
    settings.ImagesOnly = 0;
    const platform::MessageResult answer =
        platform::ShowMessage("Images can be distributed to users who\ralready have your screen savers.\r\rDo you want to continue ?",
                              platform::MessageButtons::YesNo, platform::MessageIcon::Question, "Confirmation");
    if (answer != platform::MessageResult::Yes) return;
    settings.ImagesOnly = -1;
    AcceptImageFolder();
}

void SelDir::AcceptImageFolder() {
    WizardContext& wizard = context_.wizard;
    PageSettingsState& settings = wizard.settings;
    // In projector mode a file must be picked, because the picked name becomes FlashFileName. In
    // image mode the folder alone is enough.
    if (ProjectorMode() && File1->ListIndex() < 0) {
        platform::ShowMessage("Projector EXE file not selected.");
        return;
    }
    // LastPick 2 means the drive or folder list was used last, or the page was refreshed or
    // activated. The highlighted folder then becomes the chooser's folder before it is read. A
    // file pick (1) or a Text1 edit (0) keeps the chooser's folder.
    if (LastPick == 2) {
        Chooser->SetFolder(Dir1->HighlightedPath());
        LastPick = 0;
    }
    const std::string folder = Chooser->Folder();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        platform::ShowMessage("Diectory " + folder + " does not exist");
        return;
    }
    // A trailing '/' is added so that names can be appended directly: "/pics" becomes "/pics/",
    // and "/pics/" stays as it is.
    const std::string imageDir = folder.ends_with('/') ? folder : folder + "/";
    const std::string picked = File1->FileName();
    // The road is chosen by the picked file's extension, compared in upper case, so "show.exe" and
    // "SHOW.EXE" both choose the projector. An empty pick in image mode chooses pictures.
    const bool projector = saver::UCase(picked).ends_with(".EXE");
    if (projector) {
        // The projector is checked before any setting changes, so a program that cannot run leaves
        // the page and both files untouched.
        if (const std::optional<std::string> fault = ProjectorFault(imageDir + picked)) {
            platform::ShowMessage(*fault, platform::MessageButtons::Ok, platform::MessageIcon::Critical);
            return;
        }
    }
    settings.ImageDir = imageDir;
    // This runs before FlashMode changes, so that switching between roads saves or restores the
    // picture project's saver name and folder.
    KeepPictureProject(projector);
    if (projector) {
        settings.FlashMode = -1;
        settings.FlashFileName = picked;
        settings.FlashExeDir = imageDir;
    } else {
        settings.FlashMode = 0;
        settings.FlashFileName.clear();
        settings.FlashExeDir.clear();
    }
    // This comes after FlashMode and FlashFileName are set, because SoundKeyedFiles reads them: a
    // projector road keys sounds by the projector's name only.
    const std::vector<std::string> soundless = RebuildSoundList(wizard.sound, wizard.startup.WindowsDir, SoundKeyedFiles(imageDir));
    wizard.build.DiskCount = EstimateDiskCount(wizard, imageDir);
    settings.ImagesLocation = Text2->text().toStdString();
    // Every question comes before the first write, so a No leaves both files as they were.
    if (!settings.ImagesLocation.empty() && wizard.build.ImageCount != 0 &&
        platform::ShowMessage("You have specified Remote Image Location. Images distributed \rwith the screen saver will not be "
                              "displayed. Only the images \rfrom the remote location will be displayed. Do you want to continue ?",
                              platform::MessageButtons::YesNo, platform::MessageIcon::Question,
                              "Confirmation") != platform::MessageResult::Yes)
        return;
    // leftOut is filled only when every write succeeded. On a failed write the page stays, and the
    // message shown by the failing step is the only one.
    std::vector<std::string> leftOut;
    if (!StoreFolderChoice(imageDir, leftOut)) return;
    // The warnings come after all the writes, so the settings are already stored even when some
    // names are reported.
    WarnOfUnfitNames(imageDir, leftOut, soundless);

    // Routing: Distribute Images ONLY goes to the destination page, a projector to the texts page,
    // and pictures to the internet-update page. The new page is shown before this one unloads.
    if (settings.ImagesOnly != 0)
        ShowDestinationPage(context_);
    else if (settings.FlashMode != 0)
        ShowTextsPage(context_);
    else
        ShowInternetUpdatePage(context_);
    Unload();
}

// A projector road names its own saver and folder; the picture project's come back with the
// pictures, after a restart too (StoreFolderChoice keeps them with the project).
void SelDir::KeepPictureProject(bool projector) {
    StartupState& startup = context_.wizard.startup;
    // The test on PictureProjectKept makes this a one-time save. A second projector pick does not
    // overwrite the kept names with the projector's, and returning to pictures restores them only
    // once.
    if (projector && startup.PictureProjectKept == 0) {
        startup.PictureProjectKept = -1;
        startup.PictureSaverName = startup.Project.SaverName;
        startup.PictureInstallDir = startup.Project.InstallDir;
    } else if (!projector && startup.PictureProjectKept != 0) {
        startup.PictureProjectKept = 0;
        startup.Project.SaverName = startup.PictureSaverName;
        startup.Project.InstallDir = startup.PictureInstallDir;
    }
}

std::vector<std::string> SelDir::SoundKeyedFiles(const std::string& imageDir) const {
    const PageSettingsState& settings = context_.wizard.settings;
    // A projector keys sounds by its own name alone. Otherwise every image file of the folder
    // counts, and an unreadable folder gives none.
    if (settings.FlashMode != 0) return {settings.FlashFileName};
    std::vector<std::string> media = platform::ListVisibleFiles(imageDir).value_or(std::vector<std::string>{});
    std::erase_if(media, [](const std::string& name) { return !saver::IsImageFileName(name); });
    return media;
}

namespace {

using Writer = bool (*)(const PageSettingsState&, const std::string&, const std::string&);

bool SaverKeysHeld(const WizardContext& wizard, Writer writer) {
    const std::string& home = wizard.startup.HomeDir;
    // The writer writes its keys to the saver's settings file in HomeDir, and KeysHeld then checks
    // that this write held.
    return KeysHeld(writer(wizard.settings, home, kSaverName), home, kSaverName);
}

bool BothKeysHeld(const WizardContext& wizard, Writer writer) {
    const std::string& windows = wizard.startup.WindowsDir;
    // The saver file is written first. The && stops before the wizard file when the saver write
    // failed, so the wizard file never gets a key the saver file lacks.
    return SaverKeysHeld(wizard, writer) && KeysHeld(writer(wizard.settings, windows, kWizardName), windows, kWizardName);
}

}  // namespace

bool SelDir::StorePageOptions() {
    PageSettingsState& s = context_.wizard.settings;
    const std::string& windows = context_.wizard.startup.WindowsDir;
    // Only a fully checked box (value 1) stores 1. Any other value, a greyed box included, stores
    // 0.
    s.EnlargeImage = static_cast<std::int16_t>(EnlargeImageCheck->Value() == 1 ? 1 : 0);
    s.VideoReversePlay = static_cast<std::int16_t>(Check1->Value() == 1 ? 1 : 0);
    // The writes go in order and stop at the first failure. ImgDir goes to the wizard's file
    // alone.
    return BothKeysHeld(context_.wizard, WriteEnlargeImage) && BothKeysHeld(context_.wizard, WriteImagesLocation) &&
           BothKeysHeld(context_.wizard, WriteVideoReversePlay) && KeysHeld(WriteImgDir(s, windows, kWizardName), windows, kWizardName);
}

// The saver's projector name is written first. Every later step returns false at its first failed
// write, leaving the keys after it as they were.
bool SelDir::StoreFolderChoice(const std::string& imageDir, std::vector<std::string>& leftOut) {
    const StartupState& startup = context_.wizard.startup;
    PageSettingsState& s = context_.wizard.settings;
    const std::string& home = startup.HomeDir;
    const std::string& windows = startup.WindowsDir;
    const auto saverOnly = [&](Writer writer) { return SaverKeysHeld(context_.wizard, writer); };
    const auto both = [&](Writer writer) { return BothKeysHeld(context_.wizard, writer); };

    if (!saverOnly(WriteFlashFileName)) return false;
    std::error_code error;
    // Without a confirmed wallpaper, the name, create type, tile option and enlarge flag are all
    // cleared and written, so no wallpaper from an earlier folder survives.
    if (startup.WallpaperConfirmed == 0) {
        s.WPFileName.clear();
        s.WPCreateType = s.WPTileOption = s.WPEnlargeFlag = 0;
        if (!saverOnly(WriteWPFileName) || !both(WriteWPCreateType) || !both(WriteWPTileOption) || !both(WriteWPEnlargeFlag))
            return false;
    } else if (!s.WPFileName.empty() && !std::filesystem::is_regular_file(imageDir + s.WPFileName, error)) {
        // The confirmed wallpaper is a picture of the folder that was chosen then.
        s.WPFileName.clear();
        if (!saverOnly(WriteWPFileName)) return false;
    }
    if (!StorePageOptions() ||
        // The picture project given back lives only in the record once its kept keys are gone.
        (startup.PictureProjectKept == 0 && !SaveProjectOrSay(startup)) ||
        !KeysHeld(WritePictureProject(startup, windows, kWizardName), windows, kWizardName))
        return false;

    // The image list is written from the chosen folder into a temporary folder under HomeDir. It
    // also reports the files it could not list.
    const ManifestResult list = WriteImageList(imageDir, home, kManifestTempFolder);
    if (!list.written) {
        platform::ShowMessage("The image list " + list.path + " could not be written.", platform::MessageButtons::Ok,
                              platform::MessageIcon::Critical);
        return false;
    }
    leftOut = list.leftOut;
    return true;
}

void SelDir::WarnOfUnfitNames(const std::string& imageDir, const std::vector<std::string>& leftOut,
                              const std::vector<std::string>& soundless) const {
    const PageSettingsState& settings = context_.wizard.settings;
    std::vector<std::string> unfit;
    // A projector's name alone is checked against the key rules. Pictures are judged together,
    // because a name may also clash with another file's keys.
    if (settings.FlashMode != 0) {
        if (!FitsSettingsKey(settings.FlashFileName)) unfit.push_back(settings.FlashFileName);
    } else {
        unfit = NamesUnfitForKeys(SoundKeyedFiles(imageDir), KeyUse::All);
    }
    // A name that also cannot be a key is named in both lists: each says what a different part does without it.
    const std::vector<std::string> unlisted = settings.FlashMode == 0 ? leftOut : std::vector<std::string>{};
    // With all three lists empty, no message is shown.
    if (unfit.empty() && unlisted.empty() && soundless.empty()) return;

    std::string text;
    if (!unfit.empty())
        text = "The names of these files cannot carry texts or sounds of their own, and a build will refuse them; rename them "
               "first:" + NameLines(unfit);
    if (!unlisted.empty())
        text += std::string(text.empty() ? "" : "\r\r") + "These files are left out of " + kManifestName + ":" + NameLines(unlisted);
    if (!soundless.empty())
        text += std::string(text.empty() ? "" : "\r\r") +
                "These files lose their sound, as another file's sound from another folder has its name:" + NameLines(soundless);
    platform::ShowMessage(text, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}

}  // namespace wizard
