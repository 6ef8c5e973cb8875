/*
 * Builds the web-links page and moves its values between the form and the project record in the
 * wizard's startup state. The constructor lays out up to four rows, each a read-only label showing
 * an About line marked as a link and a box for its address. It adds the site-name and site-address
 * boxes and two shortcut checks, then loads the record. Label1Tag ties each row back to its About
 * line, with -1 for a row left empty. Next and Back both run StoreWebLinks, which checks every box
 * before writing anything, saves the record file and then moves on. Cancel returns to the welcome
 * page without storing.
 */
#include "wizard/pages/setup_web_links_page.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/message_box.h"
#include "saverlib/open_url.h"
#include "saverlib/text_routines.h"
#include "saverlib/web_address.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/page_store.h"

#include <QLabel>
#include <string_view>

namespace wizard {

namespace {

// Only the first ten About lines are searched for link flags, and rows fill only until
// kLinkRowCount is reached, so any later flagged line gets no row.
constexpr std::size_t kLinkableLines = 10;
constexpr int kWidth = 8205;
constexpr int kHeight = 5460;
// Characters refused anywhere in the web-site name, searched with find_first_of.
constexpr std::string_view kNameForbidden = "\\/:*?\"<>|,";
constexpr qsizetype kMostNameLength = 52;
constexpr qsizetype kMostAddressLength = 255;
// Shown in an address box that has nothing stored; StoreWebLinks treats exactly this text as
// "leave the stored address alone".
const QString kNoAddress = "http://";

// Top of link row i in twips: rows are 420 apart starting at 600, so row 3 sits at 1860.
int RowTop(std::size_t i) { return 600 + 420 * static_cast<int>(i); }

// An empty box or an address of the kind asked for; anything else is told.
bool AcceptedOrSay(const std::string& text, bool link) {
    // An empty address passes either kind; link rows use IsLinkAddress, the site box IsWebAddress.
    if (saver::IsEmptyWebAddress(text) || (link ? saver::IsLinkAddress(text) : saver::IsWebAddress(text))) return true;
    // The message quotes the refused text and names the schemes of the kind asked for; callers
    // stop at the first refusal.
    platform::ShowMessage("\"" + text + "\" is not a web address.\rPlease enter an address that starts with " +
                          (link ? "http://, https:// or mailto: and names a host or a recipient" : "http:// or https:// and names a host") +
                          ", without blanks or quotes.");
    return false;
}

}  // namespace

SetupWebLinks::SetupWebLinks(PagesContext& context)
    : FormWindow("SetupWebLinks", "Setup links to websites", kWidth, kHeight), context_(context) {
    // The five headings and their twips positions; the first two sit above the row columns and are
    // made before the rows, the other three after them.
    constexpr const char* kHeadings[] = {"Link this text-line to:", "This web site:", "Other Links:", "Web Site Name:",
                                         "Web Site Address:"};
    constexpr int kHeadingPlaces[][2] = {{240, 240}, {4200, 240}, {240, 2400}, {240, 2820}, {240, 3240}};
    for (std::size_t i = 0; i < 2; ++i) {
        Label2[i] = new platform::FormLabel(this, QString("Label2(%1)").arg(i), kHeadingPlaces[i][0], kHeadingPlaces[i][1]);
        Label2[i]->SetCaption(kHeadings[i]);
    }
    for (std::size_t i = 0; i < kLinkRowCount; ++i) {
        // A plain QLabel rather than a FormLabel: boxed, on the base background, and PlainText so
        // markup in an About line is shown as typed.
        Label1[i] = new QLabel(this);
        Label1[i]->setObjectName(QString("Label1(%1)").arg(i));
        Label1[i]->setTextFormat(Qt::PlainText);
        Label1[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
        Label1[i]->setAutoFillBackground(true);
        Label1[i]->setBackgroundRole(QPalette::Base);
        platform::PlaceInTwips(Label1[i], 240, RowTop(i), 3720, 315);
        // Stays -1 until LoadWebLinksPage gives the row an About line; rows left at -1 are skipped
        // by validation and storing.
        Label1Tag[i] = -1;
        Text1[i] = new platform::FormTextBox(this, QString("Text1(%1)").arg(i), 4200, RowTop(i), 3720, 315);
        Text1[i]->setText(kNoAddress);
    }
    for (std::size_t i = 2; i < Label2.size(); ++i) {
        Label2[i] = new platform::FormLabel(this, QString("Label2(%1)").arg(i), kHeadingPlaces[i][0], kHeadingPlaces[i][1]);
        Label2[i]->SetCaption(kHeadings[i]);
        if (i == 3) Text2 = new platform::FormTextBox(this, "Text2", 1800, 2790, 6120, 315);
        if (i == 4) {
            Text3 = new platform::FormTextBox(this, "Text3", 1800, 3210, 6120, 315);
            Text3->setText(kNoAddress);
        }
    }
    Check1 = new platform::FormCheckBox(this, "Check1", "Create a \"Start\" menu item for the above link.", 1800, 3720,
                                        6120, 255);
    Check2 = new platform::FormCheckBox(this, "Check2", "Create a \"desktop\" icon for the above link.", 1800, 4020, 6120,
                                        255);
    // Both checks start disabled; only EnableShortcutChecks, run on a change of the name box,
    // enables them.
    Check1->setEnabled(false);
    Check2->setEnabled(false);

    Command2 = new platform::FormButton(this, "Command2", "< &Back", 3960, 4860, 1215, 375);
    Command1 = new platform::FormButton(this, "Command1", "&Next", 5280, 4860, 1215, 375);
    Cancel_butn = new platform::FormButton(this, "Cancel_butn", "&Cancel", 6720, 4860, 1215, 375);
    SetDefaultButton(Command1);
    connect(Text2, &platform::FormTextBox::Change, this, &SetupWebLinks::EnableShortcutChecks);
    connect(Check1, &platform::FormCheckBox::Click, this, &SetupWebLinks::SyncDesktopIconCheck);
    connect(Command1, &QPushButton::clicked, this, &SetupWebLinks::SaveWebLinks);
    // Back keeps what the page shows, as Next does.
    connect(Command2, &QPushButton::clicked, this, [this] {
        // A refused or unsaved value keeps the page open on Back as well as on Next.
        if (!StoreWebLinks()) return;
        ShowTextsPage(context_);
        Unload();
    });
    connect(Cancel_butn, &QPushButton::clicked, this, [this] {
        // Nothing typed on this page is stored on Cancel.
        ShowWelcomePage(context_);
        Unload();
    });

    LoadWebLinksPage();
}

void SetupWebLinks::LoadWebLinksPage() {
    platform::CentreOnScreen(this);
    const saver::ProjectRecord& project = context_.wizard.startup.Project;
    std::size_t i = 0;
    for (std::size_t j = 0; j < kLinkableLines && i < kLinkRowCount; ++j) {
        if (project.LinkFlags[j] != 1) continue;
        Label1[i]->setText(platform::CaptionDisplayText(QString::fromStdString(saver::DoubleAmpersands(project.AboutLines[j]))));
        Label1Tag[i] = static_cast<int>(j);
        if (!project.LinkUrls[j].empty())
            Text1[i]->setText(QString::fromStdString(project.LinkUrls[j]));
        else if (saver::IsOpenableAddress(project.AboutLines[j], false))
            Text1[i]->setText(QString::fromStdString(project.AboutLines[j]));
        ++i;
    }
    Text2->setText(QString::fromStdString(project.WebSiteName));
    if (!project.WebSiteAddress.empty()) Text3->setText(QString::fromStdString(project.WebSiteAddress));
    Check1->SetValue(project.StartMenuLink == 1 ? 1 : 0);
    Check2->SetValue(project.DesktopLink == 1 ? 1 : 0);
    // Run after both checks are set, so a stored desktop link without a Start-menu link is cleared
    // and its check disabled.
    SyncDesktopIconCheck();
}

// An empty name clears and disables both checks. A non-empty name enables them and ticks the
// Start-menu item unless the desktop check is already on.
void SetupWebLinks::EnableShortcutChecks() {
    const bool named = !Text2->text().isEmpty();
    Check1->setEnabled(named);
    Check2->setEnabled(named);
    if (!named) {
        Check1->SetValue(0);
        Check2->SetValue(0);
    } else if (Check2->Value() != 1) {
        Check1->SetValue(1);
    }
}

// The desktop icon hangs on the Start-menu item: with Check1 off, Check2 is cleared and disabled;
// with it on, Check2 is enabled and keeps its value.
void SetupWebLinks::SyncDesktopIconCheck() {
    if (Check1->Value() != 1) Check2->SetValue(0);
    Check2->setEnabled(Check1->Value() == 1);
}

void SetupWebLinks::SaveWebLinks() {
    if (!StoreWebLinks()) return;
    ShowInstallFolderPage(context_);
    Unload();
}

bool SetupWebLinks::StoreWebLinks() {
    const std::string name = Text2->text().toStdString();
    const std::string address = Text3->text().toStdString();
    // Every check below runs before any field of the record changes, so a refusal leaves the
    // record as it was.
    if (name.find_first_of(kNameForbidden) != std::string::npos) {
        platform::ShowMessage("Web Site Name contains punctuation mark(s); change the name and retry.");
        return false;
    }
    // Each against its own limit: a short name may go with a long address.
    if (Text2->text().size() > kMostNameLength) {
        platform::ShowMessage("Web Site Name is too long. Please use shorter name.");
        return false;
    }
    // Lengths count the QString's UTF-16 units, not the bytes of the std::string copies.
    if (Text3->text().size() > kMostAddressLength) {
        platform::ShowMessage("Web Site Address is too long. Please use an address of at most " +
                              std::to_string(kMostAddressLength) + " characters.");
        return false;
    }
    // Addresses go to the shell as they stand, so only web and mail addresses are taken.
    for (std::size_t i = 0; i < kLinkRowCount; ++i)
        if (Label1Tag[i] >= 0 && !AcceptedOrSay(Text1[i]->text().toStdString(), true)) return false;
    // The site address gets the web-only test, and only after every link row has passed.
    if (!AcceptedOrSay(address, false)) return false;

    // From here on the record is written; each earlier return left it untouched.
    saver::ProjectRecord& project = context_.wizard.startup.Project;
    for (std::size_t i = 0; i < kLinkRowCount; ++i) {
        if (Label1Tag[i] < 0) continue;
        // The box's own "http://" keeps the stored address; a box without an address (emptied,
        // blanks, or a scheme alone) removes it.
        const std::string url = Text1[i]->text().toStdString();
        if (url == kNoAddress.toStdString()) continue;
        // The tag maps the row back to its About line: row 1 tagged 4 writes LinkUrls[4].
        project.LinkUrls[static_cast<std::size_t>(Label1Tag[i])] = saver::IsEmptyWebAddress(url) ? "" : url;
    }
    project.WebSiteName = name;
    project.WebSiteAddress = saver::IsEmptyWebAddress(address) ? "" : address;
    // Shortcuts need both a name and an address; otherwise the checks are cleared on screen as
    // well as in the record.
    if (!project.WebSiteName.empty() && !project.WebSiteAddress.empty()) {
        project.StartMenuLink = static_cast<std::int16_t>(Check1->Value() == 1);
        project.DesktopLink = static_cast<std::int16_t>(Check2->Value() == 1);
    } else {
        Check1->SetValue(0);
        Check2->SetValue(0);
        project.StartMenuLink = 0;
        project.DesktopLink = 0;
    }
    // The file is written last; a false here keeps Next and Back on the page.
    return SaveProjectOrSay(context_.wizard.startup);
}

void ShowWebLinksPage(PagesContext& context) { context.forms.Show<SetupWebLinks>(context); }

}  // namespace wizard
