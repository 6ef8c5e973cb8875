#include "saver/dialogs/conf_sound_window.h"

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
#include "platform/media/beep.h"
#include "saverlib/chooser_paths.h"
#include "saverlib/forms/file_chooser.h"
#include "saverlib/sound_playback.h"
#include "saverlib/sound_sections.h"
#include "saverlib/text_routines.h"

#include <QFrame>

namespace dialogs {

namespace {

using platform::FormButton;
using platform::FormCheckBox;
using platform::FormLabel;
using platform::FormOptionButton;

// Metric-compatible with the sans serif face the window was laid out for.

constexpr int kWidth = 7830;
constexpr int kHeight = 5340;
constexpr int kMargin = 120;
constexpr int kLeftWidth = 3375;
constexpr int kRightColumn = 3720;
constexpr int kListWidth = 1935;
constexpr int kDirColumn = kRightColumn + kListWidth + 120;
constexpr int kBoxHeight = 255;
constexpr int kBoxStep = 285;
constexpr int kButtonHeight = 375;
constexpr int kButtonWidth = 1095;
constexpr int kComboHeight = 315;

// The image of the dialog would be the selection of the Create Wallpaper window's hidden file
// list, which never has one: the dialog knows only its state without an image, in which Label1
// shows and this name stands for the image.
const char* const kNoImageName = "Dummy";
const char* const kSoundTypes = "(*.WAV;*.MID)";

QString Text(const std::string& text) { return QString::fromStdString(text); }

FormLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top) {
    auto* label = new FormLabel(parent, name, left, top);
    label->SetCaption(caption);
    return label;
}

}  // namespace

ConfSound::ConfSound(DialogContext& context)
    : FormWindow("ConfSound", "Select Sound Files", kWidth, kHeight, Border::FixedDialog), context_(context) {
    BuildSoundControls();
    BuildFileChooser();
    LoadConfSound();
}

void ConfSound::BuildSoundControls() {
    Image1 = new QFrame(this);
    Image1->setObjectName("Image1");
    Image1->setFrameShape(QFrame::Box);
    platform::PlaceInTwips(Image1, kMargin, kMargin, kLeftWidth, 2415);
    Label1 = MakeLabel(Image1, "Label1", "No Image file selected.", 0, 1080);
    Label1->SetLeftTwips((kLeftWidth - Label1->WidthTwips()) / 2);

    Label2 = MakeLabel(this, "Label2", "Sound File Selected:", kMargin, 2640);
    Text1 = new platform::FormTextBox(this, "Text1", kMargin, 2880, kLeftWidth, kComboHeight);
    connect(Text1, &platform::FormTextBox::Change, this, &ConfSound::ApplySoundPathRule);
    const int playWidth = (kLeftWidth - 120) / 2;
    Command3 = new FormButton(this, "Command3", "&Play", kMargin, 3300, playWidth, kButtonHeight);
    Command4 = new FormButton(this, "Command4", "&Stop", kMargin + playWidth + 120, 3300, playWidth, kButtonHeight);
    Command3->setEnabled(false);
    Command4->setEnabled(false);
    connect(Command3, &FormButton::clicked, this, &ConfSound::PlayChosenSound);
    connect(Command4, &FormButton::clicked, this, &ConfSound::StopChosenSound);

    const int optionTop = 3795;
    Option1 = new FormOptionButton(this, "Option1", "Select this Sound file for this Image", kMargin, optionTop, kLeftWidth, kBoxHeight);
    Option2 = new FormOptionButton(this, "Option2", "Select this Sound file for all the Images", kMargin, optionTop + kBoxStep,
                                   kLeftWidth, kBoxHeight);
    Option3 = new FormOptionButton(this, "Option3", "De-select this sound file.", kMargin, optionTop + 2 * kBoxStep, kLeftWidth,
                                   kBoxHeight);
    Option1->SetValue(true);
    for (FormOptionButton* option : {Option1, Option2, Option3}) option->setEnabled(false);
    Check2 = new FormCheckBox(this, "Check2", "Play Continuously (In Loop)", kMargin, optionTop + 3 * kBoxStep, kLeftWidth, kBoxHeight);
    Check2->setEnabled(false);
    Check1 = new FormCheckBox(this, "Check1", "Disable Sound Playing", kMargin, optionTop + 4 * kBoxStep, kLeftWidth, kBoxHeight);
}

void ConfSound::BuildFileChooser() {
    Label5 = MakeLabel(this, "Label5", "Select a sound file to play with screen saver", kRightColumn, kMargin);
    Label4 = MakeLabel(this, "Label4", "Folder:", kRightColumn, 510);
    SelDirName = MakeLabel(this, "SelDirName", QString(), kRightColumn + 600, 465);
    SelDirName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SelDirName->setAttribute(Qt::WA_TranslucentBackground, false);
    SelDirName->setFixedSize(platform::TwipsToPixels(kDirColumn + kListWidth - kRightColumn - 600), platform::TwipsToPixels(300));

    File1 = new platform::FormFileList(this, "File1", kRightColumn, 870, kListWidth, 2670);
    connect(File1, &platform::FormFileList::Click, this, &ConfSound::PickSoundFile);
    Dir1 = new platform::FormDirList(this, "Dir1", kDirColumn, 870, kListWidth, 2670);

    Label3 = MakeLabel(this, "Label3", "List Files of &Type:", kRightColumn, 3660);
    FileTypes = new platform::FormComboBox(this, "FileTypes", kRightColumn, 3900, kListWidth, kComboHeight);
    Label6 = MakeLabel(this, "Label6", "Dri&ves:", kDirColumn, 3660);
    Drive1 = new platform::FormDriveList(this, "Drive1", kDirColumn, 3900, kListWidth, kComboHeight);
    Chooser = new saver::FileChooser(this, Drive1, Dir1, File1, FileTypes);
    connect(Chooser, &saver::FileChooser::FolderChanged, this, &ConfSound::ShowFolderCaption);
    connect(Chooser, &saver::FileChooser::DriveChangeFailed, this, &ConfSound::SayDriveChangeFailed);

    const int right = kDirColumn + kListWidth;
    Command2 = new FormButton(this, "Command2", "Cancel", right - kButtonWidth, 4740, kButtonWidth, kButtonHeight);
    Command1 = new FormButton(this, "Command1", "OK", right - 2 * kButtonWidth - 120, 4740, kButtonWidth, kButtonHeight);
    SetCancelButton(Command2);
    connect(Command1, &FormButton::clicked, this, &ConfSound::SaveSoundChoice);
    connect(Command2, &FormButton::clicked, this, &ConfSound::Unload);
}

void ConfSound::LoadConfSound() {
    saver::SaverContext& saver = context_.saver;
    platform::CentreOnScreen(this);
    FileTypes->AddItem(kSoundTypes);
    FileTypes->SetListIndex(0);

    std::string path;
    saver::ReadImageSound(saver, saver.settings.WindowsDir, kNoImageName, path);
    if (!path.empty()) {
        const auto folderEnd = static_cast<std::size_t>(saver::FindLastOccurrence(path, "/"));
        if (!Chooser->SetFolder(path.substr(0, folderEnd))) {
            platform::ShowMessage("Can not find Sound file: " + path);
            return;
        }
        ShowFolderCaption();
        Text1->setText(Text(path));
    }
    (saver.sound.AllImagesSound.empty() ? Option1 : Option2)->SetValue(true);
    std::int16_t loop = 0;
    saver::ReadSoundFlag(saver, saver.settings.WindowsDir, kNoImageName, loop);
    Check2->SetValue(loop == 1 ? 1 : 0);
    Check1->SetValue(saver.sound.SoundOff);
}

void ConfSound::OnUnload() { saver::StopSoundFile(context_.saver, -1, 0); }

void ConfSound::ShowFolderCaption() { SelDirName->SetCaption(Text(saver::ShortFolderCaption(Chooser->Folder()))); }

// Without an image a sound can only be the sound of all images.
void ConfSound::ApplySoundPathRule() {
    if (Text1->text().isEmpty()) return;
    Command3->setEnabled(true);
    Option1->setEnabled(false);
    Option2->SetValue(true);
    Option2->setEnabled(true);
    Option3->setEnabled(true);
    Check2->setEnabled(true);
}

void ConfSound::PickSoundFile() {
    const std::string path = Chooser->SelectedFile();
    if (!path.empty()) Text1->setText(Text(path));
}

void ConfSound::SayDriveChangeFailed() {
    platform::ShowMessage("ConfSound Drive_change Error");
    platform::Beep();
}

void ConfSound::PlayChosenSound() {
    if (Text1->text().isEmpty()) return;
    const std::string path = Text1->text().toStdString();
    saver::SoundState& sound = context_.saver.sound;
    const std::int16_t soundOff = sound.SoundOff;
    sound.SoundOff = 0;
    saver::LoadSound(context_.saver, path);
    saver::PlaySoundFile(context_.saver, path, 0);
    Command4->setEnabled(true);
    sound.SoundOff = soundOff;
}

void ConfSound::StopChosenSound() {
    saver::StopSoundFile(context_.saver, -1, 0);
    Command4->setEnabled(false);
}

void ConfSound::SaveSoundChoice() {
    const saver::SaverContext& saver = context_.saver;
    context_.saver.sound.SoundOff = static_cast<std::int16_t>(Check1->Value());
    saver::WriteSoundOff(saver);
    if (!Text1->text().isEmpty()) {
        const std::string path = Text1->text().toStdString();
        const auto loop = static_cast<std::int16_t>(Check2->Value());
        if (!Option3->Value()) {
            saver::WriteSoundEntry(saver, "AllImageFiles", path);
            saver::WriteSoundFlag(saver, "Flag1_All_Images", loop);
        } else if (!saver.sound.AllImagesSound.empty()) {
            // De-selected: emptied, not deleted.
            saver::WriteSoundEntry(saver, "AllImageFiles", "");
            saver::WriteSoundFlag(saver, "Flag1_All_Images", loop);
        }
    }
    Unload();
}

}  // namespace dialogs
