/*
 * Builds the wizard's first page and runs the start-up work from its constructor. Drawn artwork
 * fills the left column; the title, the framed text and the buttons sit to its right. StartWizard
 * reads the start-up keys and ends the program with status 1 if that fails. It then loads the
 * startup record, showing a warning if one comes back, and reads the image page's folder choices
 * only on the first visit. Next opens the image-folder page and unloads this one, About shows the
 * About window, and Cancel ends the wizard with status 0.
 */
#include "wizard/pages/welcome_page.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_frame.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/message_box.h"
#include "platform/forms/twips.h"
#include "wizard/core/wizard_settings.h"
#include "wizard/pages/about_window.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/wizard_startup.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace wizard {

namespace {

constexpr int kWidth = 8205;
constexpr int kHeight = 4965;
constexpr int kArtWidth = 2295;
// The art runs the full height of the page.
constexpr int kArtHeight = kHeight;

// The wizard's artwork: a night sky with a few glowing rings, drawn rather than shipped.
QPixmap Artwork() {
    // A new QPixmap holds undefined pixels; the gradient fill covers all of it before the rings
    // are drawn.
    QPixmap art(platform::TwipsToPixels(kArtWidth), platform::TwipsToPixels(kArtHeight));
    QPainter painter(&art);
    QLinearGradient sky(0, 0, 0, art.height());
    sky.setColorAt(0, QColor(8, 16, 64));
    sky.setColorAt(1, QColor(96, 32, 128));
    painter.fillRect(art.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor rings[] = {QColor(255, 200, 64), QColor(96, 224, 255), QColor(255, 112, 176)};
    for (int i = 0; i < 3; ++i) {
        painter.setPen(QPen(rings[i], 4));
        // Ring diameters are 60, 90 and 120 pixels, with centres 40 pixels apart, starting a third
        // of the way down.
        const int size = 60 + 30 * i;
        painter.drawEllipse(QPoint(art.width() / 2, art.height() / 3 + 40 * i), size / 2, size / 2);
    }
    return art;
}

}  // namespace

Form1::Form1(PagesContext& context) : FormWindow("Form1", "Quintaro Wizard", kWidth, kHeight), context_(context) {
    Picture2 = new QLabel(this);
    Picture2->setObjectName("Picture2");
    Picture2->setPixmap(Artwork());
    platform::PlaceInTwips(Picture2, 0, 0, kArtWidth, kArtHeight);

    Label2 = new platform::FormLabel(this, "Label2", 2640, 240);
    Label2->setFont(platform::FormFont(13.5, true));

    Frame1 = new platform::FormFrame(this, "Frame1", "", 2640, 960, 5295, 2775);
    Frame1->setFont(platform::FormFont(8.25, true));
    Label1 = new platform::FormLabel(Frame1, "Label1", 240, 600);
    Label1->setFont(platform::FormFont(12, true));
    Label1->SetCaption("Quintaro wizard will create ");
    Label3 = new platform::FormLabel(Frame1, "Label3", 240, 1200);
    Label3->setFont(platform::FormFont(12, true));

    Command3 = new platform::FormButton(this, "Command3", "&About", 2640, 4200, 1215, 375);
    OK_Butn = new platform::FormButton(this, "OK_Butn", "&Next >", 5400, 4200, 1215, 375);
    Cancel_butn = new platform::FormButton(this, "Cancel_butn", "&Cancel", 6720, 4200, 1215, 375);
    SetDefaultButton(OK_Butn);
    OK_Butn->setFocus();
    connect(Command3, &QPushButton::clicked, this, [this] { context_.forms.Show<About>(context_); });
    connect(OK_Butn, &QPushButton::clicked, this, &Form1::GoToImageFolderPage);
    connect(Cancel_butn, &QPushButton::clicked, this, [this] { QuitWizard(context_); });

    // Start-up runs in the constructor, so a failed start unloads the page before Show presents
    // it, and Show then returns nullptr.
    StartWizard();
}

void Form1::StartWizard() {
    Label3->SetCaption(QStringLiteral("Quintaro") + " ");
    Label2->SetCaption(QString(kWizardTitle) + kWizardVersion);
    platform::CentreOnScreen(this);

    StartupState& startup = context_.wizard.startup;
    if (std::optional<std::string> fault = ReadStartupKeys(startup)) {
        platform::ShowMessage(*fault, platform::MessageButtons::Ok, platform::MessageIcon::Critical);
        // Unloaded before End(1), so End's pass over the forms skips this one and the program ends
        // with status 1.
        Unload();
        context_.forms.End(1);
        return;
    }
    // A notice only warns; only a fault from ReadStartupKeys stops start-up.
    if (std::optional<std::string> notice = LoadStartupRecord(startup))
        platform::ShowMessage(*notice, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    // The image page's choices come back from the project once; later they live on in memory,
    // Back and Cancel to this page included.
    if (startup.FolderChoicesRead == 0) {
        // Set before reading, so a return to this page never reads the choices again.
        startup.FolderChoicesRead = -1;
        const bool wallpaper = ReadImageFolderChoices(context_.wizard.settings, startup.WindowsDir, startup.HomeDir);
        // -1 when ReadImageFolderChoices returns true, else 0.
        startup.WallpaperConfirmed = wallpaper ? -1 : 0;
        ReadPictureProject(startup);
    }
}

void Form1::GoToImageFolderPage() {
    // The next page is shown before this one is unloaded, so a form is still on screen when this
    // one goes.
    ShowImageFolderPage(context_);
    Unload();
}

void ShowWelcomePage(PagesContext& context) { context.forms.Show<Form1>(context); }

// Status 0 unloads every form in FormId order and ends the program.
void QuitWizard(PagesContext& context) { context.forms.End(0); }

}  // namespace wizard
