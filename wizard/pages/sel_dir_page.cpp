#include "wizard/pages/sel_dir_page.h"

#include "platform/files/drives.h"
#include "platform/files/folder_listing.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_dir_list.h"
#include "platform/forms/form_drive_list.h"
#include "platform/forms/form_file_list.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/message_box.h"
#include "platform/forms/twips.h"
#include "saverlib/chooser_paths.h"
#include "saverlib/forms/file_chooser.h"
#include "saverlib/forms/preview_pane.h"
#include "saverlib/image_list.h"
#include "wizard/core/disk_estimate.h"
#include "wizard/core/image_manifest.h"
#include "wizard/core/page_value_ranges.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/settings_key_names.h"
#include "wizard/core/sound_list.h"
#include "wizard/core/wizard_settings.h"
#include "wizard/pages/conf_sound_dialog.h"
#include "wizard/pages/drive_access_message.h"
#include "wizard/pages/key_write_check.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/sel_text_dialog.h"
#include "wizard/pages/set_wp_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <algorithm>
#include <filesystem>

namespace wizard {

namespace {

using platform::FormButton;
using platform::FormLabel;
using platform::kButtonHeight;
using platform::kButtonWidth;

constexpr int kWidth = 8205;
constexpr int kHeight = 4980;

const char* const kImageTypes = "(*.BMP;*.GIF;*.JPG;*.AVI;*.MOV;*.MPG)";
const char* const kProjectorTypes = "Flash Projector Files:(*.exe)";
const char* const kProjectorPattern = "*.exe";

QString Text(const std::string& text) { return QString::fromStdString(text); }

FormLabel* CaptionedLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top) {
    auto* label = new FormLabel(parent, name, left, top);
    label->SetCaption(caption);
    return label;
}

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool EndsWith(const std::string& text, const char* tail) { return text.ends_with(tail); }

// A folder the page can list: one that is gone or cannot be read is not.
bool ListableFolder(const std::string& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error) && platform::ListNormalFiles(folder).has_value();
}

// A name as a message can show it: control characters would break or hide the line.
std::string Shown(const std::string& name) {
    std::string shown = name;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return shown;
}

std::string NameLines(const std::vector<std::string>& names) {
    std::string lines;
    for (const std::string& name : names) lines += "\r" + Shown(name);
    return lines;
}

}  // namespace

SelDir::SelDir(PagesContext& context)
    : FormWindow("SelDir", "Select Image Directory", kWidth, kHeight), context_(context) {
    Label6 = CaptionedLabel(this, "Label6", QString(), 240, 120);
    Label6->setWordWrap(true);
    Label6->setFixedWidth(platform::TwipsToPixels(7725));
    Label4 = CaptionedLabel(this, "Label4", "Image Folder Selected :", 240, 660);
    SelDirName = CaptionedLabel(this, "SelDirName", QString(), 2160, 660);

    Label5 = CaptionedLabel(this, "Label5", "Dri&ves:", 240, 960);
    Drive1 = new platform::FormDriveList(this, "Drive1", 240, 1200, 2760, 315);
    Label5->setBuddy(Drive1);
    Dir1 = new platform::FormDirList(this, "Dir1", 240, 1560, 2760, 1200);
    Label7 = CaptionedLabel(this, "Label7", "Image Files:", 3120, 960);
    File1 = new platform::FormFileList(this, "File1", 3120, 1200, 1995, 1560);
    Label3 = CaptionedLabel(this, "Label3", "List Files of &Type:", 240, 2820);
    FileTypes = new platform::FormComboBox(this, "FileTypes", 240, 3060, 4875, 315);
    Label3->setBuddy(FileTypes);
    Chooser = new saver::FileChooser(this, Drive1, Dir1, File1, FileTypes);

    Frame2 = new saver::PreviewPane(this, "Frame2", QString(), 5235, 900, 2730, 2535, saver::PreviewArea{60, 240, 2610, 2175});
    Label9 = CaptionedLabel(Frame2, "Label9", "Click on image file name", 0, 1050);
    Label10 = CaptionedLabel(Frame2, "Label10", "for a thumbnail display", 0, 1290);
    Label12 = CaptionedLabel(Frame2, "Label12", QString(), 0, 2220);
    for (FormLabel* label : {Label9, Label10}) label->SetLeftTwips((2730 - label->WidthTwips()) / 2);

    EnlargeImageCheck = new platform::FormCheckBox(this, "EnlargeImageCheck", "  Enlarge Images to fit display size.", 240, 3480,
                                                   4875, 255);
    Check1 = new platform::FormCheckBox(this, "Check1", "  Play single AVI forward && backward", 240, 3780, 4875, 255);

    Command8 = new FormButton(this, "Command8", "Enter Text", 5235, 3540, kButtonWidth, kButtonHeight);
    Command6 = new FormButton(this, "Command6", "Select Sound Files", 6390, 3540, 1575, kButtonHeight);
    Command5 = new FormButton(this, "Command5", "Wallpaper Settings", 5235, 3960, 1575, kButtonHeight);
    Command7 = new FormButton(this, "Command7", "&Distribute Images ONLY", 240, 4440, 2295, kButtonHeight);
    Command4 = new FormButton(this, "Command4", "< &Back", 3960, 4440, 1215, kButtonHeight);
    Command1 = new FormButton(this, "Command1", "&Next >", 5280, 4440, 1215, kButtonHeight);
    Command2 = new FormButton(this, "Command2", "Cancel", 6720, 4440, 1215, kButtonHeight);
    SetDefaultButton(Command1);
    SetCancelButton(Command8);

    Text1 = new platform::FormTextBox(this, "Text1", 0, 0, 0, 0);
    Text1->hide();
    Text2 = new platform::FormTextBox(this, "Text2", 0, 0, 0, 0);
    Text2->hide();

    connect(FileTypes, &platform::FormComboBox::Click, this, &SelDir::ApplyFileType);
    connect(Chooser, &saver::FileChooser::FolderChanged, this, &SelDir::RefreshFileList);
    connect(Chooser, &saver::FileChooser::DriveChangeFailed, this, &SelDir::SayDriveChangeFailed);
    connect(Dir1, &platform::FormDirList::Click, this, [this] { LastPick = 2; });
    connect(Drive1, &platform::FormDriveList::Change, this, [this] { LastPick = 2; });
    connect(File1, &platform::FormFileList::Click, this, &SelDir::PickImageFile);
    connect(Text1, &platform::FormTextBox::Change, this, [this] { LastPick = 0; });
    connect(Command1, &QPushButton::clicked, this, &SelDir::AcceptImageFolder);
    connect(Command7, &QPushButton::clicked, this, &SelDir::DistributeImagesOnly);
    connect(Command4, &QPushButton::clicked, this, &SelDir::BackFromFolderPage);
    connect(Command2, &QPushButton::clicked, this, &SelDir::Unload);
    // Each dialog takes the file selected now.
    connect(Command8, &QPushButton::clicked, this,
            [this] { ShowTextDialog(context_, PageImage{Chooser->Folder(), File1->FileName()}); });
    connect(Command6, &QPushButton::clicked, this,
            [this] { ShowSoundDialog(context_, PageImage{Chooser->Folder(), File1->FileName()}); });
    connect(Command5, &QPushButton::clicked, this,
            [this] { ShowWallpaperDialog(context_, PageImage{Chooser->Folder(), File1->FileName()}); });

    LoadFolderPage();
}

void SelDir::LoadFolderPage() {
    WizardContext& wizard = context_.wizard;
    PageSettingsState& settings = wizard.settings;
    BuildState& build = wizard.build;
    build.DiskCount = 0;
    build.CurDisk = build.CurFile = build.ImageCount = build.DiskEstimateRaised = build.CancelBuild = build.Building = 0;
    settings.ImagesOnly = 0;
    ReadImagesLocation(settings, wizard.startup.WindowsDir);
    if (!ListableFolder(settings.ImageDir)) settings.ImageDir = wizard.startup.WindowsDir;

    if (FileTypes->ListCount() == 0) {
        FileTypes->AddItem(kImageTypes);
        FileTypes->AddItem(kProjectorTypes);
    }
    FileTypes->SetListIndex(0);
    // The folder was listable a moment ago; should it fail now, the page still loads on the
    // Windows folder.
    if (!Chooser->SetFolder(settings.ImageDir)) Chooser->SetFolder(wizard.startup.WindowsDir);

    EnlargeImageCheck->SetValue(FlagValue(settings.EnlargeImage));
    platform::CentreOnScreen(this);
    Text2->setText(Text(settings.ImagesLocation));
    Check1->SetValue(FlagValue(settings.VideoReversePlay));
}

bool SelDir::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) ActivateFolderPage();
    return FormWindow::event(event);
}

void SelDir::ActivateFolderPage() {
    // Listing again would drop the file picked before a message box or a side dialog took the focus.
    if (File1->Pattern() != saver::FilePatternOfType(FileTypes->Text().toStdString())) Chooser->ApplyFileType();
    Text1->setText(Text(File1->Pattern()));
    ShowFolderCaption();
    LastPick = 2;
}

void SelDir::keyReleaseEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::AltModifier) {
        switch (event->key()) {
            case Qt::Key_D: Dir1->setFocus(); break;
            case Qt::Key_T: FileTypes->setFocus(); break;
            case Qt::Key_V: Drive1->setFocus(); break;
            default: break;
        }
    }
    FormWindow::keyReleaseEvent(event);
}

bool SelDir::ProjectorMode() const { return File1->Pattern() == kProjectorPattern; }

void SelDir::ApplyFileType() {
    Text1->setText(Text(File1->Pattern()));
    Label12->SetCaption(QString());
    Frame2->ClearPreview();
    File1->SetListIndex(-1);
    const bool imageMode = !ProjectorMode();
    if (imageMode) {
        Label6->SetCaption("Select the folder containing the image files.  All images in the selected folder will be included "
                           "in the screen saver.");
        Label4->SetCaption("Image Folder Selected :");
        Label7->SetCaption("Image Files:");
        ShowFolderCaption();
    } else {
        Label6->SetCaption("Select the Projector file to be used in the screen saver.");
        Label4->SetCaption("Projector File Selected :");
        Label7->SetCaption("Projector Files:");
        SelDirName->SetCaption(QString());
    }
    for (QWidget* control : std::initializer_list<QWidget*>{Command5, Command8, EnlargeImageCheck, Check1, Command7})
        control->setEnabled(imageMode);
}

void SelDir::ShowFolderCaption() { SelDirName->SetCaption(Text(saver::ShortFolderCaption(Chooser->Folder()))); }

void SelDir::RefreshFileList() {
    if (ProjectorMode())
        SelDirName->SetCaption(QString());
    else
        ShowFolderCaption();
    Command8->setEnabled(true);
    Command6->setEnabled(true);
    Text1->setText(Text(File1->Pattern()));
    LastPick = 2;
    Frame2->ClearPreview();
    Label12->SetCaption(QString());
    Label12->show();
}

void SelDir::SayDriveChangeFailed() { SayDriveCannotBeOpened(Drive1->Drive()); }

void SelDir::PickImageFile() {
    Command8->setEnabled(true);
    Command6->setEnabled(true);
    const std::string name = File1->FileName();
    if (!name.empty()) {
        SelDirName->SetCaption(Text(saver::FileInFolder(saver::ShortFolderCaption(Chooser->Folder()), name)));
        Text1->setText(Text(name));
        const std::string upper = Upper(name);
        const char* kind = EndsWith(upper, ".MOV") || EndsWith(upper, ".MPG") ? "Movie: "
                           : EndsWith(upper, ".AVI")                          ? "AVI: "
                           : EndsWith(upper, ".EXE")                          ? "EXE: "
                                                                              : nullptr;
        if (kind) {
            Frame2->ClearPreview();
            Label12->SetCaption(Text(kind + name));
            Label12->SetLeftTwips((platform::WidthTwips(Frame2) - Label12->WidthTwips()) / 2);
            Label12->show();
            Command8->setEnabled(false);
        } else {
            Frame2->ShowImagePreview(Chooser->SelectedFile());
        }
    }
    LastPick = 1;
}

void SelDir::DistributeImagesOnly() {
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
    if (ProjectorMode() && File1->ListIndex() < 0) {
        platform::ShowMessage("Projector EXE file not selected.");
        return;
    }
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
    const std::string imageDir = folder.ends_with('/') ? folder : folder + "/";
    settings.ImageDir = imageDir;
    const std::string picked = File1->FileName();
    if (EndsWith(Upper(picked), ".EXE")) {
        settings.FlashMode = -1;
        settings.FlashFileName = picked;
        settings.FlashExeDir = imageDir;
    } else {
        settings.FlashMode = 0;
        settings.FlashFileName.clear();
        settings.FlashExeDir.clear();
    }
    RebuildSoundList(wizard.sound, wizard.startup.WindowsDir, SoundKeyedFiles(imageDir));
    wizard.build.DiskCount = EstimateDiskCount(wizard, imageDir);
    settings.ImagesLocation = Text2->text().toStdString();
    // Every question comes before the first write, so a No leaves both files as they were.
    if (!settings.ImagesLocation.empty() && wizard.build.ImageCount != 0 &&
        platform::ShowMessage("You have specified Remote Image Location. Images distributed \rwith the screen saver will not be "
                              "displayed. Only the images \rfrom the remote location will be displayed. Do you want to continue ?",
                              platform::MessageButtons::YesNo, platform::MessageIcon::Question,
                              "Confirmation") != platform::MessageResult::Yes)
        return;
    std::vector<std::string> leftOut;
    if (!StoreFolderChoice(imageDir, leftOut)) return;
    WarnOfUnfitNames(imageDir, leftOut);

    if (settings.ImagesOnly != 0)
        ShowDestinationPage(context_);
    else if (settings.FlashMode != 0)
        ShowTextsPage(context_);
    else
        ShowInternetUpdatePage(context_);
    Unload();
}

std::vector<std::string> SelDir::SoundKeyedFiles(const std::string& imageDir) const {
    const PageSettingsState& settings = context_.wizard.settings;
    if (settings.FlashMode != 0) return {settings.FlashFileName};
    std::vector<std::string> media = platform::ListVisibleFiles(imageDir).value_or(std::vector<std::string>{});
    std::erase_if(media, [](const std::string& name) { return !saver::IsImageFileName(name); });
    return media;
}

bool SelDir::StoreFolderChoice(const std::string& imageDir, std::vector<std::string>& leftOut) {
    const StartupState& startup = context_.wizard.startup;
    PageSettingsState& s = context_.wizard.settings;
    const std::string& home = startup.HomeDir;
    const std::string& windows = startup.WindowsDir;
    using Writer = bool (*)(const PageSettingsState&, const std::string&, const std::string&);
    const auto saverOnly = [&](Writer writer) { return KeysHeld(writer(s, home, kSaverName), home, kSaverName); };
    const auto both = [&](Writer writer) {
        return saverOnly(writer) && KeysHeld(writer(s, windows, kWizardName), windows, kWizardName);
    };

    if (!saverOnly(WriteFlashFileName)) return false;
    std::error_code error;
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
    s.EnlargeImage = static_cast<std::int16_t>(EnlargeImageCheck->Value() == 1 ? 1 : 0);
    s.VideoReversePlay = static_cast<std::int16_t>(Check1->Value() == 1 ? 1 : 0);
    if (!both(WriteEnlargeImage) || !both(WriteImagesLocation) || !both(WriteVideoReversePlay)) return false;

    const ManifestResult list = WriteImageList(imageDir, kManifestTempFolder);
    if (!list.written) {
        platform::ShowMessage("The image list " + list.path + " could not be written.", platform::MessageButtons::Ok,
                              platform::MessageIcon::Critical);
        return false;
    }
    leftOut = list.leftOut;
    return true;
}

void SelDir::WarnOfUnfitNames(const std::string& imageDir, const std::vector<std::string>& leftOut) const {
    const PageSettingsState& settings = context_.wizard.settings;
    std::vector<std::string> unfit;
    if (settings.FlashMode != 0) {
        if (!FitsSettingsKey(settings.FlashFileName)) unfit.push_back(settings.FlashFileName);
    } else {
        unfit = NamesUnfitForKeys(SoundKeyedFiles(imageDir));
    }
    std::vector<std::string> unlisted;
    if (settings.FlashMode == 0)
        for (const std::string& name : leftOut)
            if (std::find(unfit.begin(), unfit.end(), name) == unfit.end()) unlisted.push_back(name);
    if (unfit.empty() && unlisted.empty()) return;

    std::string text;
    if (!unfit.empty())
        text = "The names of these files cannot carry texts or sounds of their own, and a build will refuse them; rename them "
               "first:" + NameLines(unfit);
    if (!unlisted.empty())
        text += std::string(text.empty() ? "" : "\r\r") + "These files are left out of " + kManifestName + ":" + NameLines(unlisted);
    platform::ShowMessage(text, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}

void SelDir::BackFromFolderPage() {
    ShowWelcomePage(context_);
    Unload();
}

void ShowImageFolderPage(PagesContext& context) { context.forms.Show<SelDir>(context); }

}  // namespace wizard
