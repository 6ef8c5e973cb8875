/*
 * Lays out the shared sound-chooser controls in twips on a fixed dialog. The left side holds the
 * path box, Play and Stop, three options and two check boxes; the right side holds the folder
 * caption, the file, folder, type and drive lists, and OK and Cancel. The four lists are handed to
 * a FileChooser, whose signals refresh the folder caption and beep on a failed drive change.
 * Changes to Text1, Play, Stop and OK go to the subclass's handlers; Cancel unloads the window.
 */
#include "saverlib/forms/sound_chooser_window.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_dir_list.h"
#include "platform/forms/form_drive_list.h"
#include "platform/forms/form_file_list.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/twips.h"
#include "platform/media/beep.h"
#include "saverlib/chooser_paths.h"
#include "saverlib/forms/file_chooser.h"
#include "saverlib/text_routines.h"

#include <QFrame>

namespace saver {

namespace {

using platform::FormButton;
using platform::FormCheckBox;
using platform::FormLabel;
using platform::FormOptionButton;
using platform::kButtonHeight;
using platform::kButtonWidth;

constexpr int kWidth = 7830;
constexpr int kHeight = 5340;
constexpr int kMargin = 120;
constexpr int kLeftWidth = 3375;
constexpr int kRightColumn = 3720;
constexpr int kListWidth = 1935;
// The folder list's column: 3720 + 1935 + 120 = 5775 twips, leaving a 120-twip gap after the file
// list.
constexpr int kDirColumn = kRightColumn + kListWidth + 120;
constexpr int kBoxHeight = 255;
constexpr int kBoxStep = 285;
constexpr int kComboHeight = 315;

}  // namespace

SoundChooserWindow::SoundChooserWindow(const QString& fileType)
    : FormWindow("ConfSound", "Select Sound Files", kWidth, kHeight, Border::FixedDialog) {
    BuildSoundControls();
    BuildFileChooser(fileType);
}

void SoundChooserWindow::BuildSoundControls() {
    Label2 = new FormLabel(this, "Label2", "Sound File Selected:", kMargin, 2640);
    Text1 = new platform::FormTextBox(this, "Text1", kMargin, 2880, kLeftWidth, kComboHeight);
    connect(Text1, &platform::FormTextBox::Change, this, [this] { ApplySoundPathRule(); });
    // Play and Stop share the left width with a 120-twip gap between them: (3375 - 120) / 2 = 1627
    // twips each.
    const int playWidth = (kLeftWidth - 120) / 2;
    Command3 = new FormButton(this, "Command3", "&Play", kMargin, 3300, playWidth, kButtonHeight);
    Command4 = new FormButton(this, "Command4", "&Stop", kMargin + playWidth + 120, 3300, playWidth, kButtonHeight);
    // Play and Stop start disabled, as do the three options and the loop box below; of the left
    // controls, only Check1 starts enabled.
    Command3->setEnabled(false);
    Command4->setEnabled(false);
    connect(Command3, &FormButton::clicked, this, [this] { PlayChosenSound(); });
    connect(Command4, &FormButton::clicked, this, [this] { StopChosenSound(); });

    const int optionTop = 3795;
    Option1 = new FormOptionButton(this, "Option1", "Select this Sound file for this Image", kMargin, optionTop, kLeftWidth, kBoxHeight);
    Option2 = new FormOptionButton(this, "Option2", "Select this Sound file for all the Images", kMargin, optionTop + kBoxStep,
                                   kLeftWidth, kBoxHeight);
    Option3 = new FormOptionButton(this, "Option3", "De-select this sound file.", kMargin, optionTop + 2 * kBoxStep, kLeftWidth,
                                   kBoxHeight);
    // Option1 is the chosen option from the start, even while it is disabled.
    Option1->SetValue(true);
    for (FormOptionButton* option : {Option1, Option2, Option3}) option->setEnabled(false);
    Check2 = new FormCheckBox(this, "Check2", "Play Continuously (In Loop)", kMargin, optionTop + 3 * kBoxStep, kLeftWidth, kBoxHeight);
    Check2->setEnabled(false);
    Check1 = new FormCheckBox(this, "Check1", "Disable Sound Playing", kMargin, optionTop + 4 * kBoxStep, kLeftWidth, kBoxHeight);
}

void SoundChooserWindow::BuildFileChooser(const QString& fileType) {
    Label5 = new FormLabel(this, "Label5", "Select a sound file to play with screen saver", kRightColumn, kMargin);
    Label4 = new FormLabel(this, "Label4", "Folder:", kRightColumn, 510);
    SelDirName = new FormLabel(this, "SelDirName", QString(), kRightColumn + 600, 465);
    SelDirName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SelDirName->setAttribute(Qt::WA_TranslucentBackground, false);
    // The caption box runs from 600 twips into the right column to the folder list's right edge:
    // 5775 + 1935 - 3720 - 600 = 3390 twips wide, and 300 twips high.
    SelDirName->setFixedSize(platform::TwipsToPixels(kDirColumn + kListWidth - kRightColumn - 600), platform::TwipsToPixels(300));

    File1 = new platform::FormFileList(this, "File1", kRightColumn, 870, kListWidth, 2670);
    connect(File1, &platform::FormFileList::Click, this, &SoundChooserWindow::PickSoundFile);
    Dir1 = new platform::FormDirList(this, "Dir1", kDirColumn, 870, kListWidth, 2670);

    Label3 = new FormLabel(this, "Label3", "List Files of &Type:", kRightColumn, 3660);
    FileTypes = new platform::FormComboBox(this, "FileTypes", kRightColumn, 3900, kListWidth, kComboHeight);
    Label6 = new FormLabel(this, "Label6", "Dri&ves:", kDirColumn, 3660);
    Drive1 = new platform::FormDriveList(this, "Drive1", kDirColumn, 3900, kListWidth, kComboHeight);
    // Made only after all four lists exist, because its constructor connects to each list it is
    // given.
    Chooser = new FileChooser(this, Drive1, Dir1, File1, FileTypes);
    connect(Chooser, &FileChooser::FolderChanged, this, &SoundChooserWindow::ShowFolderCaption);
    connect(Chooser, &FileChooser::DriveChangeFailed, this, [this] { SayDriveChangeFailed(); });
    FileTypes->AddItem(fileType);
    FileTypes->SetListIndex(0);

    const int right = kDirColumn + kListWidth;
    Command2 = new FormButton(this, "Command2", "Cancel", right - kButtonWidth, 4740, kButtonWidth, kButtonHeight);
    // OK stands left of Cancel with a 120-twip gap, and both end at the folder list's right edge
    // at 7710 twips.
    Command1 = new FormButton(this, "Command1", "OK", right - 2 * kButtonWidth - 120, 4740, kButtonWidth, kButtonHeight);
    SetCancelButton(Command2);
    connect(Command1, &FormButton::clicked, this, [this] { SaveSoundChoice(); });
    connect(Command2, &FormButton::clicked, this, &SoundChooserWindow::Unload);
}

void SoundChooserWindow::ShowFolderCaption() { SelDirName->SetCaption(QString::fromStdString(ShortFolderCaption(Chooser->Folder()))); }

bool SoundChooserWindow::ShowSoundPath(const std::string& path) {
    // The folder part of path goes to the chooser; Text1 changes only once that folder has opened.
    const auto folderEnd = static_cast<std::size_t>(FindLastOccurrence(path, "/"));
    if (!Chooser->SetFolder(path.substr(0, folderEnd))) return false;
    // The caption is set here as well, since no FolderChanged comes when the lists already showed
    // that folder.
    ShowFolderCaption();
    Text1->setText(QString::fromStdString(path));
    return true;
}

// The default answer to a drive that cannot be opened is a beep; a subclass may replace it.
void SoundChooserWindow::SayDriveChangeFailed() { platform::Beep(); }

void SoundChooserWindow::PickSoundFile() {
    const std::string path = Chooser->SelectedFile();
    // A click that leaves no file selected leaves Text1 as it was.
    if (!path.empty()) Text1->setText(QString::fromStdString(path));
}

}  // namespace saver
