/*
 * Runs the destination page, the wizard's last step: a summary of the build, a list of five
 * destination kinds and the path the build writes to. ShowBuildSummary puts the page back into its
 * choosing state and selects the self-extracting kind, which runs SelectDestinationKind; each kind
 * sets a default path under the wizard's output folder through SetDestination, which the browser
 * also calls. Create passes control to BuildPackage. While build.Building is set, SetDestination
 * ignores new paths, Cancel only raises the build's cancel flag, and closing goes through
 * RefuseCloseWhileBuilding.
 */
#include "wizard/pages/destination_page.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_frame.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/message_box.h"
#include "platform/forms/twips.h"
#include "platform/runtime/ascii_case.h"
#include "saverlib/chooser_paths.h"
#include "wizard/core/name_checks.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/sound_list.h"
#include "wizard/pages/build_sequence.h"
#include "wizard/pages/destination_browser.h"
#include "wizard/pages/navigation.h"

#include <filesystem>
#include <system_error>

namespace wizard {

namespace {

constexpr int kWidth = 8175;
constexpr int kHeight = 4935;
constexpr int kValueLeft = 2640;
constexpr int kKindTop = 2400;
constexpr int kPathTop = 2850;
constexpr int kPathWidth = 3720;  // up to the browse button
constexpr int kDestinationWidth = 5175;  // up to the frame's edge
constexpr const char* kFloppyFileName = "glowmar.exe";
// Indexes of this list are cast to DestinationKind, so the order must follow the enum's values.
constexpr const char* kKinds[] = {"Self-extracting EXE file", "ZIP file", "Floppy Drive", "Directory", "CD"};

// Summary rows sit 300 apart from 240: row 5 at 1740, where the wallpaper row and the extraction
// row share a place and are shown in turn.
int SummaryTop(int row) { return 240 + 300 * row; }

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The package's file name: the engine's name, lower-cased, with the kind's extension.
std::string PackageName(const char* extension) {
    return platform::AsciiLowerCase(kSaverName) + extension;
}

// A long path shows its start and end around "..." in its space on the page; the caption keeps it
// whole, and the tip shows it.
void ShowPathWithin(platform::FormLabel* label, int widthTwips) {
    // The width is given in twips and converted to pixels before eliding; adjustSize then fits the
    // label to the shortened text.
    const int width = platform::TwipsToPixels(widthTwips);
    label->setText(label->fontMetrics().elidedText(label->Caption(), Qt::ElideMiddle, width));
    label->setToolTip(label->Caption());
    label->adjustSize();
}

void MakeFolder(const std::string& folder) {
    // Errors, such as a folder that can't be made, are dropped; create_directories also makes
    // every missing parent, and an existing folder is no error.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
}

}  // namespace

Form2::Form2(PagesContext& context) : FormWindow("Form2", "Select Destination", kWidth, kHeight), context_(context) {
    setFont(platform::FormFont(8.25, true));
    Frame1 = new platform::FormFrame(this, "Frame1", "", 120, 60, 7935, 3600);
    Frame1->setFont(platform::FormFont());
    // Each call makes a caption label in the left column and an empty value label at kValueLeft on
    // the same row.
    const auto pair = [this](platform::FormLabel*& caption, const char* captionName, const char* text,
                             platform::FormLabel*& value, const char* valueName, int row) {
        caption = new platform::FormLabel(Frame1, captionName, 240, SummaryTop(row));
        caption->SetCaption(text);
        value = new platform::FormLabel(Frame1, valueName, kValueLeft, SummaryTop(row));
    };
    pair(Label9, "Label9", "Image Folder Selected:", Label8, "Label8", 0);
    pair(Label1, "Label1", "Numer of images selected:", Label2, "Label2", 1);
    pair(Label11, "Label11", "Numer of sound files:", Label12, "Label12", 2);
    pair(Label7, "Label7", "Number of Floppy disk(s):", Label5, "Label5", 3);
    pair(Label3, "Label3", "Final Screen Saver Size: ", Label4, "Label4", 4);
    pair(Label17, "Label17", "Wallpaper Image File:", Label18, "Label18", 5);
    Label15 = new platform::FormLabel(Frame1, "Label15", 240, SummaryTop(5));
    Label15->SetCaption("Extract files to:");
    Text1 = new platform::FormTextBox(Frame1, "Text1", kValueLeft, SummaryTop(5) - 45, 5055, 315);
    Label16 = new platform::FormLabel(Frame1, "Label16", kValueLeft, SummaryTop(6));
    Label16->SetCaption("(Extract to Screen saver installation directory.)");

    Label6 = new platform::FormLabel(Frame1, "Label6", 240, kKindTop + 45);
    DestList = new platform::FormComboBox(Frame1, "DestList", kValueLeft, kKindTop, 3000, 315);
    Label19 = new platform::FormLabel(Frame1, "Label19", 240, kPathTop + 45);
    Label13 = new platform::FormLabel(Frame1, "Label13", kValueLeft, kPathTop + 45);
    // Label21, dr1 and Text2 share the path row with Label13; each kind shows only its own
    // controls.
    Label21 = new platform::FormLabel(Frame1, "Label21", kValueLeft, kPathTop);
    Label21->SetCaption("a:\\");
    dr1 = new platform::FormComboBox(Frame1, "dr1", kValueLeft + 360, kPathTop, 735, 315,
                                     platform::FormComboBox::Style::DropDownCombo);
    Text2 = new platform::FormTextBox(Frame1, "Text2", kValueLeft + 360, kPathTop, 1800, 315);
    BrowseBtn = new platform::FormButton(Frame1, "BrowseBtn", "Browse ...", 6480, kPathTop - 30, 1215, 375);
    // Label10 and Label14 lie over Label19 and Label13; ShowBuildingState swaps them in.
    Label10 = new platform::FormLabel(Frame1, "Label10", 240, kPathTop + 45);
    Label10->SetCaption("Destination:");
    Label14 = new platform::FormLabel(Frame1, "Label14", kValueLeft, kPathTop + 45);

    Label20 = new platform::FormLabel(this, "Label20", 120, 3720);
    Label20->setWordWrap(true);
    Label20->SetCaption("** If you plan to distribute your images from a web site, upload each file under its name as it "
                        "is: the addresses of a web site are case-sensitive.");
    platform::PlaceInTwips(Label20, 120, 3720, 7935, 480);

    Command4 = new platform::FormButton(this, "Command4", "< &Back", 3600, 4380, 1215, 375);
    Command1 = new platform::FormButton(this, "Command1", "&Create", 5040, 4380, 1215, 375);
    // OK sits where Create does; the choosing state shows Create and hides OK.
    OKBtn = new platform::FormButton(this, "OKBtn", "&OK", 5040, 4380, 1215, 375);
    Command2 = new platform::FormButton(this, "Command2", "Cancel", 6480, 4380, 1215, 375);
    for (QPushButton* button : {Command4, Command1, OKBtn, Command2}) button->setFont(platform::FormFont());
    SetDefaultButton(OKBtn);
    SetCancelButton(Command2);

    connect(DestList, &platform::FormComboBox::Click, this, &Form2::SelectDestinationKind);
    connect(BrowseBtn, &QPushButton::clicked, this,
            [this] { ShowDestinationBrowser(context_, static_cast<DestinationKind>(DestList->ListIndex())); });
    connect(Command1, &QPushButton::clicked, this, &Form2::CreateSaver);
    connect(Command2, &QPushButton::clicked, this, &Form2::CancelCreate);
    connect(Command4, &QPushButton::clicked, this, &Form2::BackFromDestinationPage);
    connect(OKBtn, &QPushButton::clicked, this, &Form2::FinishWizard);

    ShowBuildSummary();
}

std::string Form2::BaseFolder() const {
    const std::string& wizardDir = context_.wizard.startup.WizardDir;
    // Drops WizardDir's last character: "/home/u/wiz/" gives "/home/u/wiz" and the output folder
    // "/home/u/wiz/output"; an empty WizardDir stays empty, so the output folder becomes
    // "/output".
    return wizardDir.empty() ? wizardDir : wizardDir.substr(0, wizardDir.size() - 1);
}

void Form2::ShowBuildSummary() {
    platform::CentreOnScreen(this);
    // The drive list here and the kind list below are filled only on the first showing, so a page
    // shown again doesn't repeat entries.
    if (dr1->ListCount() == 0)
        for (const char* drive : {"a:", "b:"}) dr1->AddItem(drive);
    dr1->SetText(dr1->List(0));
    dr1->hide();
    dr1->setEnabled(true);

    // The choosing state, whatever an earlier visit or build left.
    Label6->setFont(platform::FormFont(8.25, true));
    Label6->SetCaption("Select Destination:");
    Label10->hide();
    Label14->hide();
    Label13->show();
    BrowseBtn->show();
    Command1->show();
    Command1->setEnabled(true);
    Command4->setEnabled(true);
    Command2->setEnabled(true);
    OKBtn->hide();

    const WizardContext& wizard = context_.wizard;
    const BuildState& build = wizard.build;
    std::string imageDir = wizard.settings.ImageDir;
    // The shown folder loses its last character, as BaseFolder does.
    if (!imageDir.empty()) imageDir.pop_back();
    Label8->SetCaption(Text(imageDir));
    Label2->SetCaption(QString::number(build.ImageCount));
    Label12->SetCaption(QString::number(wizard.sound.SoundCount));
    Label5->SetCaption(QString::number(build.DiskCount) + " (Estimated)");
    // Images-only packages count image bytes alone; otherwise support files, images and sounds add
    // up, so 1,000,000 + 3,500,000 + 500,000 shows 5000000.
    const std::int64_t packageBytes =
        wizard.settings.ImagesOnly
            ? build.ImageBytes
            : wizard.startup.SupportFileSize + build.ImageBytes + TotalSoundBytes(wizard.sound);
    Label4->SetCaption(QString::number(packageBytes));
    const PageSettingsState& settings = wizard.settings;
    // A WPTileOption of 1 shows Tiled, any other value Centered.
    if (settings.WPFileName.empty())
        Label18->SetCaption("NONE");
    else
        Label18->SetCaption(Text(settings.WPFileName) + (settings.WPTileOption == 1 ? " (Tiled)" : " (Centered)"));

    if (DestList->ListCount() == 0)
        for (const char* kind : kKinds) DestList->AddItem(kind);
    // Setting the index runs the kind's Click; a page shown again may have it set already.
    if (DestList->ListIndex() == static_cast<int>(DestinationKind::SelfExtracting))
        SelectDestinationKind();
    else
        DestList->SetListIndex(static_cast<int>(DestinationKind::SelfExtracting));

    // In images-only mode the wallpaper row gives way to the web-site note.
    Label17->setVisible(!settings.ImagesOnly);
    Label20->setVisible(settings.ImagesOnly != 0);
}

void Form2::SetDestination(const std::string& folder, const std::string& fileName) {
    BuildState& build = context_.wizard.build;
    // A running build keeps the path it started with.
    if (build.Building) return;
    build.BuildDir = folder;
    // An empty name keeps the earlier OutputFileName: choosing Directory after EXE leaves the .exe
    // name in place, and the label shows the folder alone.
    if (!fileName.empty()) build.OutputFileName = fileName;
    Label13->SetCaption(Text(fileName.empty() ? folder : saver::FileInFolder(folder, fileName)));
    ShowPathWithin(Label13, kPathWidth);
}

void Form2::ShowBuildingState() {
    Label6->setFont(platform::FormFont());
    Label6->SetCaption("Destination Selected:");
    // Label10 and Label14 take the place of the kind's controls.
    for (QWidget* control : std::initializer_list<QWidget*>{dr1, Label13, Label19, BrowseBtn, Label21, Text2})
        control->hide();
    // Label14 is elided to the frame's edge, wider than the room Label13 has before the browse
    // button.
    ShowPathWithin(Label14, kDestinationWidth);
    Label14->show();
    Label10->show();
    setWindowTitle(context_.wizard.settings.ImagesOnly ? "Preparing files for distribution ..." : "Creating Screen Saver ...");
}

void Form2::SelectDestinationKind() {
    // A browser opened for another kind would name a file of that kind.
    context_.forms.Unload(FormId::Form3);
    // Every kind starts from the same hidden set, then shows its own controls.
    for (QWidget* control : std::initializer_list<QWidget*>{dr1, Label15, Text1, Label16, Label21, Text2}) control->hide();
    Label18->setVisible(!context_.wizard.settings.ImagesOnly);
    Label13->show();
    BrowseBtn->show();
    BuildState& build = context_.wizard.build;
    const std::string output = BaseFolder() + "/output";
    // After the switch Label19 is right-aligned: a 600-twip caption starts at 2640 - 120 - 600 =
    // 1920, ending 120 short of the values.
    switch (static_cast<DestinationKind>(DestList->ListIndex())) {
        case DestinationKind::SelfExtracting:
        case DestinationKind::Zip: {
            // One branch serves both package kinds; only the extension differs, and the extraction
            // row, which EXE shows in images-only mode and ZIP never does.
            const bool zip = DestList->ListIndex() == static_cast<int>(DestinationKind::Zip);
            Label19->SetCaption("File Name:");
            SetDestination(output, PackageName(zip ? ".zip" : ".exe"));
            if (!zip) ShowImagesOnlyExtraction();
            break;
        }
        case DestinationKind::Floppy:
            Label19->SetCaption("File Name");
            // The set is staged in the output folder.
            SetDestination(output, "");
            Label13->hide();
            BrowseBtn->hide();
            // Floppy shows Label21 and a fixed file name in Text2 in place of the path label and
            // Browse.
            Text2->setText(kFloppyFileName);
            Text2->show();
            Label21->show();
            ShowImagesOnlyExtraction();
            break;
        case DestinationKind::Directory:
            Label19->SetCaption("Directory Name:");
            SetDestination(output, "");
            // Only the Directory kind sets DestDir, and it makes the folder here.
            build.DestDir = output;
            MakeFolder(output);
            break;
        case DestinationKind::Cd:
            Label19->SetCaption("CD Image Directory:");
            // The output folder is made, but not its CDImage subfolder, and Browse is hidden so
            // the path stays fixed.
            MakeFolder(output);
            SetDestination(output + "/CDImage", "");
            BrowseBtn->hide();
            break;
    }
    // Right-aligned against the value column.
    Label19->SetLeftTwips(kValueLeft - 120 - Label19->WidthTwips());
}

void Form2::ShowImagesOnlyExtraction() {
    if (!context_.wizard.settings.ImagesOnly) return;
    // The pictures go where the project's saver is installed, so that it shows them.
    const saver::ProjectRecord& project = context_.wizard.startup.Project;
    // Filled only while empty, so an edited folder survives switching kinds; with neither saver
    // name nor install folder in the record it takes DefaultInstallDir's folder for the
    // placeholder name.
    if (Text1->text().isEmpty())
        Text1->setText(Text(project.SaverName.empty() && project.InstallDir.empty()
                                ? DefaultInstallDir("Screen Saver Name")
                                : ProjectInstallDir(project.InstallDir, project.SaverName)));
    // The extraction row takes the wallpaper row's place.
    Label18->hide();
    Label15->show();
    Text1->show();
    Label16->show();
}

void Form2::CreateSaver() { BuildPackage(context_); }

bool Form2::FloppyPrompt() {
    const std::string label = context_.wizard.settings.ImagesOnly
                                  ? std::string(" Label this disk as Screen Saver images disk #1.")
                                  : " Label this disk as " + context_.wizard.startup.Project.SaverName + " disk #1.";
    // True only for the OK answer.
    return platform::ShowMessage("Please insert a blank floppy disk in drive a:.\r" + label, platform::MessageButtons::OkCancel,
                                 platform::MessageIcon::Information) == platform::MessageResult::Ok;
}

void Form2::closeEvent(QCloseEvent* event) {
    // The base close runs only when RefuseCloseWhileBuilding returns false.
    if (!RefuseCloseWhileBuilding(context_.wizard.build, event)) FormWindow::closeEvent(event);
}

void Form2::CancelCreate() {
    if (context_.wizard.build.Building) {
        // During a build Cancel only sets the flag to -1 and leaves the page open.
        context_.wizard.build.CancelBuild = -1;
        return;
    }
    ShowWelcomePage(context_);
    context_.forms.Unload(FormId::SelDir);
    Unload();
}

void Form2::BackFromDestinationPage() {
    if (context_.wizard.settings.ImagesOnly)
        ShowImageFolderPage(context_);
    else
        ShowInstallFolderPage(context_);
    Unload();
}

void Form2::FinishWizard() {
    // Finishing closes this page together with the Form1 and SelDir forms.
    Unload();
    context_.forms.Unload(FormId::Form1);
    context_.forms.Unload(FormId::SelDir);
}

void ShowDestinationPage(PagesContext& context) {
    // A loaded page is reset to the choosing state before it shows; a new one does this in its
    // constructor.
    if (Form2* prepared = context.forms.Get<Form2>()) prepared->ShowBuildSummary();
    context.forms.Show<Form2>(context);
}

}  // namespace wizard
