/*
 * Builds the image-folder page, where the user picks the image folder or a projector program and
 * sets the image options. A FileChooser ties the drive, folder, file and type lists together, and
 * a preview pane shows the picked picture. The constructor lays out the controls in twips,
 * connects their signals and loads the saved settings last. Each window activation re-syncs the
 * pattern and captions. LastPick records the control used last, and the Next handler reads it.
 */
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
#include "platform/forms/twips.h"
#include "platform/runtime/ascii_case.h"
#include "saverlib/chooser_paths.h"
#include "saverlib/forms/file_chooser.h"
#include "saverlib/forms/preview_pane.h"
#include "saverlib/image_list.h"
#include "saverlib/text_routines.h"
#include "wizard/core/page_value_ranges.h"
#include "wizard/core/wizard_settings.h"
#include "wizard/pages/conf_sound_dialog.h"
#include "wizard/pages/drive_access_message.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/sel_text_dialog.h"
#include "wizard/pages/set_wp_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <filesystem>

namespace wizard {

namespace {

using platform::FormButton;
using platform::FormLabel;
using platform::kButtonHeight;
using platform::kButtonWidth;

// Form and frame sizes in twips. kFrameWidth also centres the preview's hint labels.
constexpr int kWidth = 8205;
constexpr int kHeight = 4980;
// The preview frame, and PictTemp in it: its design size is the preview box.
constexpr int kFrameLeft = 5205;
constexpr int kFrameWidth = 2880;
constexpr saver::PreviewArea kPictTemp{.left = 52, .top = 240, .width = 2775, .height = 2175};

// These two entries are the type list's only items. ProjectorMode recognises the projector entry
// by kProjectorPattern on the file list.
const char* const kImageTypes = "(*.BMP;*.GIF;*.JPG;*.AVI;*.MOV;*.MPG)";
const char* const kProjectorTypes = "Flash Projector Files:(*.exe)";
const char* const kProjectorPattern = "*.exe";

QString Text(const std::string& text) { return QString::fromStdString(text); }

FormLabel* CaptionedLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top) {
    auto* label = new FormLabel(parent, name, left, top);
    label->SetCaption(caption);
    return label;
}

// A folder the page can list: one that is gone or cannot be read is not.
bool ListableFolder(const std::string& folder) {
    std::error_code error;
    // A folder has to exist and its listing has to succeed. An empty name, a missing folder or one
    // that cannot be read all fall back in LoadFolderPage.
    return !folder.empty() && std::filesystem::is_directory(folder, error) && platform::ListNormalFiles(folder).has_value();
}

// What a file without a thumbnail shows before its name.
const char* KindCaption(const std::string& name) {
    // AVI is tested before the general video test so that it gets its own caption. Other clips
    // show "Movie: " and projectors show "EXE: ". Pictures and any other files get null, which
    // makes PickImageFile show a thumbnail.
    if (platform::EndsWithIgnoringAsciiCase(name, ".AVI")) return "AVI: ";
    if (saver::IsVideoName(name)) return "Movie: ";
    if (platform::EndsWithIgnoringAsciiCase(name, ".EXE")) return "EXE: ";
    return nullptr;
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

    Frame2 = new saver::PreviewPane(this, "Frame2", QString(), kFrameLeft, 900, kFrameWidth, 2535, kPictTemp);
    Label9 = CaptionedLabel(Frame2, "Label9", "Click on image file name", 0, 1050);
    Label10 = CaptionedLabel(Frame2, "Label10", "for a thumbnail display", 0, 1290);
    Label12 = CaptionedLabel(Frame2, "Label12", QString(), 0, 2220);
    // Each hint is centred across the frame: a label 1800 twips wide gets left (2880 - 1800) / 2 =
    // 540.
    for (FormLabel* label : {Label9, Label10}) label->SetLeftTwips((kFrameWidth - label->WidthTwips()) / 2);
    Frame2->SetHint({Label9, Label10});

    EnlargeImageCheck = new platform::FormCheckBox(this, "EnlargeImageCheck", "  Enlarge Images to fit display size.", 240, 3480,
                                                   4875, 255);
    Check1 = new platform::FormCheckBox(this, "Check1", "  Play single AVI forward && backward", 240, 3780, 4875, 255);
    ImageLimitLabel = CaptionedLabel(this, "ImageLimitLabel", QString(), 240, 4110);

    Command8 = new FormButton(this, "Command8", "Enter Text", kFrameLeft, 3540, kButtonWidth, kButtonHeight);
    Command6 = new FormButton(this, "Command6", "Select Sound Files", kFrameLeft + kFrameWidth - 1575, 3540, 1575, kButtonHeight);
    Command5 = new FormButton(this, "Command5", "Wallpaper Settings", kFrameLeft, 3960, 1575, kButtonHeight);
    Command7 = new FormButton(this, "Command7", "&Distribute Images ONLY", 240, 4440, 2295, kButtonHeight);
    Command4 = new FormButton(this, "Command4", "< &Back", 3960, 4440, 1215, kButtonHeight);
    Command1 = new FormButton(this, "Command1", "&Next >", 5280, 4440, 1215, kButtonHeight);
    Command2 = new FormButton(this, "Command2", "Cancel", 6720, 4440, 1215, kButtonHeight);
    SetDefaultButton(Command1);
    SetCancelButton(Command8);
    ReserveAccessKeys("dtv");  // FocusByAltKey's

    // These are hidden, zero-sized holders. Text1 keeps the pattern or the picked name, and its
    // Change resets LastPick. Text2 carries ImagesLocation, which Next and Back read back.
    Text1 = new platform::FormTextBox(this, "Text1", 0, 0, 0, 0);
    Text1->hide();
    Text2 = new platform::FormTextBox(this, "Text2", 0, 0, 0, 0);
    Text2->hide();

    connect(FileTypes, &platform::FormComboBox::Click, this, &SelDir::ApplyFileType);
    connect(Chooser, &saver::FileChooser::FolderChanged, this, &SelDir::RefreshFileList);
    connect(Chooser, &saver::FileChooser::DriveChangeFailed, this, &SelDir::SayDriveChangeFailed);
    // LastPick is 2 after the folder or drive list is used, 1 after a file pick, and 0 after Text1
    // changes.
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

    // The page loads only after every control exists and is connected.
    LoadFolderPage();
}

void SelDir::LoadFolderPage() {
    WizardContext& wizard = context_.wizard;
    PageSettingsState& settings = wizard.settings;
    BuildState& build = wizard.build;
    // Every load starts the build counters and flags from zero, so no estimate or build state from
    // an earlier visit carries over.
    build.DiskCount = 0;
    build.CurDisk = build.CurFile = build.ImageCount = build.DiskEstimateRaised = build.CancelBuild = build.Building = 0;
    // ImagesOnly is cleared on every load, so only a confirmed Distribute Images ONLY sets it.
    settings.ImagesOnly = 0;
    ReadImagesLocation(settings, wizard.startup.WindowsDir);
    // A saved folder that is gone or cannot be read falls back to the Windows folder.
    if (!ListableFolder(settings.ImageDir)) settings.ImageDir = wizard.startup.WindowsDir;

    // The items are added only once, since a reloaded page keeps its list. Index 0 always restarts
    // the page in image mode.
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
    // This runs on every activation, including a return from a message box or a side dialog,
    // before the base class handles the event.
    if (event->type() == QEvent::WindowActivate) ActivateFolderPage();
    return FormWindow::event(event);
}

void SelDir::ActivateFolderPage() {
    // Listing again would drop the file picked before a message box or a side dialog took the focus.
    if (File1->Pattern() != saver::FilePatternOfType(FileTypes->Text().toStdString())) Chooser->ApplyFileType();
    // Text1 and the folder caption follow the current pattern and folder, and LastPick 2 makes
    // Next take the highlighted folder.
    Text1->setText(Text(File1->Pattern()));
    ShowFolderCaption();
    LastPick = 2;
}

void SelDir::keyReleaseEvent(QKeyEvent* event) {
    // Only Alt with no other modifier moves the focus. The base class receives every release in
    // any case.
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

// Changing the type clears the selection, the preview and Label12. Image mode restores the folder
// captions and the image-limit note. Projector mode hides the note and blanks the folder caption.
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
        ShowImageLimit();
    } else {
        ImageLimitLabel->hide();
        Label6->SetCaption("Select the Projector file to be used in the screen saver.");
        Label4->SetCaption("Projector File Selected :");
        Label7->SetCaption("Projector Files:");
        SelDirName->SetCaption(QString());
    }
    // Wallpaper, Enter Text, both checkboxes and Distribute Images ONLY are enabled only for
    // pictures.
    for (QWidget* control : std::initializer_list<QWidget*>{Command5, Command8, EnlargeImageCheck, Check1, Command7})
        control->setEnabled(imageMode);
}

void SelDir::ShowFolderCaption() { SelDirName->SetCaption(Text(saver::ShortFolderCaption(Chooser->Folder()))); }

void SelDir::ShowImageLimit() {
    const std::size_t count = saver::CountImageFiles(Chooser->Folder());
    ImageLimitLabel->SetCaption(Text("Only the first " + std::to_string(saver::kMaxImages) + " pictures by name are shown; the folder holds " +
                                     std::to_string(count) + "."));
    // The note appears only when the folder holds more than kMaxImages image files. With
    // kMaxImages or fewer it stays hidden.
    ImageLimitLabel->setVisible(count > static_cast<std::size_t>(saver::kMaxImages));
}

// After a folder change, the Enter Text and sound buttons are enabled again, since a clip pick
// disables Enter Text. The stale preview and caption are cleared.
void SelDir::RefreshFileList() {
    if (ProjectorMode()) {
        SelDirName->SetCaption(QString());
    } else {
        ShowFolderCaption();
        ShowImageLimit();
    }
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
    // An empty name, meaning no selection, changes no caption or preview. It only sets LastPick to
    // 1.
    if (!name.empty()) {
        SelDirName->SetCaption(Text(saver::FileInFolder(saver::ShortFolderCaption(Chooser->Folder()), name)));
        Text1->setText(Text(name));
        const char* kind = KindCaption(name);
        if (kind) {
            Frame2->ClearPreview();
            // A clip or a program has no thumbnail to click for: its line stands alone.
            for (FormLabel* hint : {Label9, Label10}) hint->hide();
            Label12->SetCaption(Text(kind + name));
            // Label12 is centred in the frame in the same way as the hints, using the frame's
            // current width.
            Label12->SetLeftTwips((platform::WidthTwips(Frame2) - Label12->WidthTwips()) / 2);
            Label12->show();
            // Only Enter Text is disabled for a clip or a program. Select Sound Files stays
            // enabled.
            Command8->setEnabled(false);
        } else {
            Frame2->ShowImagePreview(Chooser->SelectedFile());
        }
    }
    LastPick = 1;
}

void SelDir::BackFromFolderPage() {
    // What the page shows stays for its next load, after a restart too, as the other pages' Back.
    PageSettingsState& settings = context_.wizard.settings;
    const std::string folder = Chooser->Folder();
    // The folder is kept only in image mode, and only while it can be listed, with the same
    // trailing '/' that Next adds.
    if (!ProjectorMode() && ListableFolder(folder)) settings.ImageDir = folder.ends_with('/') ? folder : folder + "/";
    settings.ImagesLocation = Text2->text().toStdString();
    // A failed write keeps the page open. Its message comes from the failing write.
    if (!StorePageOptions()) return;
    ShowWelcomePage(context_);
    Unload();
}

// The form registry shows the page, built with this context.
void ShowImageFolderPage(PagesContext& context) { context.forms.Show<SelDir>(context); }

}  // namespace wizard
