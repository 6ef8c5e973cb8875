/*
 * Runs the destination browser: a directory list and a drive list, both handed to a FileChooser, a
 * label with the folder shown, and, for the EXE and ZIP kinds only, a file-name box. Loading fills
 * the box with the engine's lower-cased name and the kind's extension, keeps its last three
 * characters as the required extension, and opens on the wizard's folder. OK checks the name and
 * hands folder and name to the destination page through ShowOnPage, which then unloads the
 * browser; other kinds hand over the folder alone.
 */
#include "wizard/pages/destination_browser.h"

#include "platform/files/path_checks.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_dir_list.h"
#include "platform/forms/form_drive_list.h"
#include "platform/forms/form_frame.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/message_box.h"
#include "platform/runtime/ascii_case.h"
#include "saverlib/chooser_paths.h"
#include "saverlib/forms/file_chooser.h"
#include "wizard/core/name_checks.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/pages/drive_access_message.h"

#include <QPalette>
#include <QString>

namespace wizard {

namespace {

using platform::FormLabel;
using platform::kButtonHeight;
using platform::kButtonWidth;

constexpr int kWidth = 4695;
constexpr int kHeight = 4995;
constexpr int kValueLeft = 1560;
constexpr int kValueWidth = 2655;
// A folder from this many characters on is shown shortened.
constexpr int kLongPath = 31;
// The most characters before the name's first ".".
constexpr int kMostNameCharacters = 64;

// Gives an edit area the button colour by copying the palette's Button colour into its Base role.
void UseButtonFace(QWidget* control) {
    QPalette colors = control->palette();
    colors.setColor(QPalette::Base, colors.color(QPalette::Button));
    control->setPalette(colors);
}

// The last three characters, or the whole text when shorter: "show.zip" gives "zip", "gz" stays
// "gz".
std::string LastThree(const std::string& text) { return text.size() <= 3 ? text : text.substr(text.size() - 3); }

}  // namespace

Form3::Form3(PagesContext& context, DestinationKind kind)
    : FormWindow("Form3", "Select Destination", kWidth, kHeight), context_(context) {
    setFont(platform::FormFont(8.25, true));
    Frame1 = new platform::FormFrame(this, "Frame1", "Select Destination", 120, 60, kWidth - 240, kHeight - 180);
    Label4 = new FormLabel(Frame1, "Label4", "File Name: ", 240, 405);
    FileNameText = new platform::FormTextBox(Frame1, "FileNameText", kValueLeft, 360, kValueWidth, 315);
    Label1 = new FormLabel(Frame1, "Label1", "Directory Path: ", 240, 840);
    Label2 = new FormLabel(Frame1, "Label2", QString(), kValueLeft, 840);
    Dir1 = new platform::FormDirList(Frame1, "Dir1", 240, 1200, kValueLeft + kValueWidth - 240, 2055);
    Label3 = new FormLabel(Frame1, "Label3", "Drive:", 240, 3405);
    Drive1 = new platform::FormDriveList(Frame1, "Drive1", kValueLeft, 3360, kValueWidth, 315);
    // The file-name box and both lists take that colour.
    for (QWidget* control : std::initializer_list<QWidget*>{FileNameText, Dir1, Drive1}) UseButtonFace(control);
    Chooser = new saver::FileChooser(this, Drive1, Dir1, nullptr);

    const int right = kValueLeft + kValueWidth;
    Command2 = new platform::FormButton(Frame1, "Command2", "Cancel", right - kButtonWidth, 4080, kButtonWidth, kButtonHeight);
    Command1 = new platform::FormButton(Frame1, "Command1", "OK", right - 2 * kButtonWidth - 120, 4080, kButtonWidth,
                                        kButtonHeight);
    SetDefaultButton(Command1);
    SetCancelButton(Command2);

    connect(Chooser, &saver::FileChooser::FolderChanged, this, &Form3::ShowPathCaption);
    // The drive list goes back to the drive of the folder shown once this has said why.
    connect(Chooser, &saver::FileChooser::DriveChangeFailed, this, [this] { SayDriveCannotBeOpened(Drive1->Drive()); });
    connect(Command1, &QPushButton::clicked, this, &Form3::AcceptDestination);
    connect(Command2, &QPushButton::clicked, this, &Form3::Unload);

    InitDestinationBrowser(kind);
}

void Form3::InitDestinationBrowser(DestinationKind kind) {
    platform::CentreOnScreen(this);
    const bool named = kind == DestinationKind::SelfExtracting || kind == DestinationKind::Zip;
    Label4->setVisible(named);
    FileNameText->setVisible(named);
    if (named) FileNameText->setText(QString::fromStdString(platform::AsciiLowerCase(kSaverName) + (kind == DestinationKind::Zip ? ".zip" : ".exe")));
    // Read from the box even when it is hidden; the empty result then goes unused, as OK returns
    // before any name check.
    RequiredExtension = LastThree(FileNameText->text().toStdString());
    // The wizard's folder, whatever was chosen before; the drive list follows it.
    Chooser->SetFolder(context_.wizard.startup.WizardDir);
    ShowPathCaption();
}

void Form3::ShowPathCaption() { Label2->SetCaption(QString::fromStdString(saver::ShortFolderCaption(Dir1->Path(), kLongPath))); }

bool Form3::IsValidPackagePath(std::string path, const std::string& name) {
    // The first "." may sit at index 64 at most, so 64 characters before it pass and 65 fail;
    // indexOf counts UTF-16 units, and a name without a dot gives -1 and passes this test.
    return IsValidPath(path) && platform::IsBareName(name) &&
           QString::fromStdString(name).indexOf(QLatin1Char('.')) <= kMostNameCharacters;
}

void Form3::AcceptDestination() {
    // Folder-only kinds skip every name check and pass an empty name, which keeps the page's
    // earlier file name.
    if (FileNameText->isHidden()) {
        ShowOnPage(Dir1->Path(), "");
        return;
    }
    // A name without a dot gets the required extension: "myshow" becomes "myshow.zip". A name with
    // a dot is left as typed and checked below.
    if (!FileNameText->text().contains(QLatin1Char('.'))) FileNameText->setText(FileNameText->text() + "." + RequiredExtension.c_str());
    const std::string name = FileNameText->text().toStdString();
    if (!IsValidPackagePath(saver::FileInFolder(Dir1->Path(), name), name)) {
        platform::ShowMessage("Invalid File Name - " + name +
                                  "\rFile Name contains invalid character or the file name is longer than 64 characters.",
                              platform::MessageButtons::Ok, platform::MessageIcon::None, "Invalid File Name.");
        return;
    }
    // The comparison is case-sensitive: "SHOW.ZIP" fails against "zip", and so does "show.tar".
    if (LastThree(name) != RequiredExtension) {
        platform::ShowMessage("Invalid Path.\rFile name extension must be ." + RequiredExtension, platform::MessageButtons::Ok,
                              platform::MessageIcon::Warning, "Invalid File Name.");
        return;
    }
    ShowOnPage(Dir1->Path(), name);
}

void Form3::ShowOnPage(const std::string& folder, const std::string& fileName) {
    // With no destination page loaded the browser only unloads; SetDestination itself ignores the
    // call while a build runs.
    if (Form2* page = context_.forms.Get<Form2>()) page->SetDestination(folder, fileName);
    Unload();
}

Form3* ShowDestinationBrowser(PagesContext& context, DestinationKind kind) { return context.forms.Show<Form3>(context, kind); }

}  // namespace wizard
