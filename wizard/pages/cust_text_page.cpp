/*
 * Runs the texts page: the saver's name and ten About lines, each with a box that puts it in the
 * Settings window and a box that makes it a link. LoadSaverTexts fills the controls from the
 * project record; StoreSaverTexts checks the name and the limits of five Settings lines and four
 * links, writes the record and saves its file. Next and Back both store first and stay on the page
 * when it refuses; Cancel returns to the welcome page. In Flash mode the Settings boxes are
 * cleared and disabled and the stored Settings lines are left alone.
 */
#include "wizard/pages/cust_text_page.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/message_box.h"
#include "wizard/core/name_checks.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/page_store.h"

#include <algorithm>

namespace wizard {

namespace {

constexpr int kWidth = 8760;
constexpr int kHeight = 6600;
constexpr int kRowTop = 1800;
constexpr int kRowStep = 360;
constexpr std::size_t kMostSettingsLines = 5;
constexpr std::int16_t kMostLinks = 4;
const std::string kDefaultName = "Quintaro";

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Rows are 360 apart from 1800: row 3 sits at 2880, and Label6 below the tenth row at RowTop(10) +
// 60 = 5460.
int RowTop(std::size_t i) { return kRowTop + kRowStep * static_cast<int>(i); }

// Only the empty string and a single space count as no name; two spaces are a name.
bool IsNoName(const std::string& name) { return name.empty() || name == " "; }

}  // namespace

CustText::CustText(PagesContext& context)
    : FormWindow("CustText", "Customize Screen Saver \"About\" Window and Settings window", kWidth, kHeight),
      context_(context) {
    Label1 = new platform::FormLabel(this, "Label1", 240, 300);
    Label1->SetCaption("Screen Saver Name: ");
    Text1 = new platform::FormTextBox(this, "Text1", 1920, 240, 3600, 315);
    Text1->setMaxLength(30);
    Label2 = new platform::FormLabel(this, "Label2", 240, 780);
    Label2->SetCaption("Enter the Text to display in the \"About\" Window");
    Label5 = new platform::FormLabel(this, "Label5", 240, 1020);
    Label5->SetCaption("(Example:  Email  address, Web Site addrss, Phone No. Etc.)");
    Label3 = new platform::FormLabel(this, "Label3", 240, 1440);
    Label3->SetCaption("Display this line in Settings Window**");
    Label8 = new platform::FormLabel(this, "Label8", 5040, 1440);
    Label8->SetCaption("Link this line to a Web site address.");
    for (std::size_t i = 0; i < kTextLineCount; ++i) {
        const QString index = QString("(%1)").arg(i);
        // The index is part of each control's name, from Check1(0) through Check1(9).
        Check1[i] = new platform::FormCheckBox(this, "Check1" + index, "", 480, RowTop(i), 255, 255);
        Text2[i] = new platform::FormTextBox(this, "Text2" + index, 960, RowTop(i) - 30, 6600, 315);
        Text2[i]->setMaxLength(40);
        Check2[i] = new platform::FormCheckBox(this, "Check2" + index, "", 7860, RowTop(i), 255, 255);
    }
    Label6 = new platform::FormLabel(this, "Label6", 240, RowTop(kTextLineCount) + 60);
    Label6->SetCaption("**  Settings Window can display 5 Lines of text. ");

    Command2 = new platform::FormButton(this, "Command2", "< &Back", 4440, 6000, 1215, 375);
    Command1 = new platform::FormButton(this, "Command1", "&Next >", 5760, 6000, 1215, 375);
    Cancel_butn = new platform::FormButton(this, "Cancel_butn", "&Cancel", 7200, 6000, 1215, 375);
    SetDefaultButton(Command1);
    connect(Command1, &QPushButton::clicked, this, &CustText::SaveSaverTexts);
    connect(Command2, &QPushButton::clicked, this, &CustText::BackFromTextsPage);
    connect(Cancel_butn, &QPushButton::clicked, this, [this] {
        ShowWelcomePage(context_);
        Unload();
    });

    LoadSaverTexts();
}

void CustText::LoadSaverTexts() {
    platform::CentreOnScreen(this);
    const saver::ProjectRecord& project = context_.wizard.startup.Project;
    Text1->setText(Text(IsNoName(project.SaverName) ? kDefaultName : project.SaverName));
    for (std::size_t i = 0; i < kTextLineCount; ++i) {
        const std::string& line = project.AboutLines[i];
        Text2[i]->setText(Text(line));
        // A line is ticked when its text appears anywhere in SettingsLines, so two About lines
        // with the same text are both ticked; an empty line never is.
        const bool shown = !line.empty() && std::find(project.SettingsLines.begin(), project.SettingsLines.end(), line) !=
                                                project.SettingsLines.end();
        Check1[i]->SetValue(shown ? 1 : 0);
        Check2[i]->SetValue(project.LinkFlags[i] == 1 ? 1 : 0);
    }
    // Cleared and disabled, the boxes can't be ticked; the store skips Settings lines in this mode
    // in any case.
    if (context_.wizard.settings.FlashMode) {
        Label6->SetCaption("** Settings Window is not displayed for Flash Screen Savers.");
        for (platform::FormCheckBox* box : Check1) {
            box->SetValue(0);
            box->setEnabled(false);
        }
    }
}

void CustText::SaveSaverTexts() {
    if (!StoreSaverTexts()) return;
    ShowWebLinksPage(context_);
    Unload();
}

bool CustText::StoreSaverTexts() {
    // The checks and the record both take TrimBlanks's result, not the text as typed.
    const std::string name = TrimBlanks(Text1->text().toStdString());
    if (name.empty()) {
        platform::ShowMessage("Please Enter Screen Saver Name");
        return false;
    }
    if (!IsValidSaverName(name)) {
        platform::ShowMessage("The Screen Saver Name can not hold any of the characters " +
                              std::string(kSaverNameForbidden) + " or control characters.\rPlease change the name.");
        return false;
    }
    saver::ProjectRecord& project = context_.wizard.startup.Project;
    // The name goes into the record first; a later refusal in the loop returns with the record
    // partly rewritten and nothing saved.
    project.SaverName = name;

    // j counts the ticked Settings lines, packed from the front in page order; n counts the links.
    std::size_t j = 0;
    std::int16_t n = 0;
    // A projector saver shows no Settings window: the picture project's lines stay for its road.
    const bool projector = context_.wizard.settings.FlashMode != 0;
    for (std::size_t k = 0; k < kTextLineCount; ++k) {
        if (!projector) project.SettingsLines[k] = "";
        project.AboutLines[k] = Text2[k]->text().toStdString();
        if (!projector && Check1[k]->Value() == 1) {
            // The sixth ticked line is refused before it is written.
            if (j == kMostSettingsLines) {
                platform::ShowMessage("Settings Windows can only display 5 lines of text.\r\rPlease check mark only 5 lines of text.");
                return false;
            }
            project.SettingsLines[j++] = Text2[k]->text().toStdString();
        }
        // Every line's flag is reset, so unticked lines end with 0, and LinkCount, set on each
        // pass, ends as the total.
        project.LinkFlags[k] = 0;
        if (Check2[k]->Value() == 1) {
            if (n == kMostLinks) {
                platform::ShowMessage("Only 4 Links can be specified.\r\rPlease reduce the number of links.");
                return false;
            }
            project.LinkFlags[k] = 1;
            ++n;
        }
        project.LinkCount = n;
    }
    return SaveProjectOrSay(context_.wizard.startup);
}

// Back keeps what the page shows, as Next does.
void CustText::BackFromTextsPage() {
    if (!StoreSaverTexts()) return;
    if (context_.wizard.settings.FlashMode)
        ShowImageFolderPage(context_);
    else
        ShowDefaultSettingsPage(context_);
    Unload();
}

void ShowTextsPage(PagesContext& context) { context.forms.Show<CustText>(context); }

}  // namespace wizard
