/*
 * Shows a fixed-size dialog with a framed block of four fixed text lines and one OK button, and
 * centres it on the screen; the frame's title carries the wizard's title and version.
 */
#include "wizard/pages/about_window.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_frame.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "wizard/pages/wizard_startup.h"

namespace wizard {

namespace {

constexpr int kWidth = 8190;
constexpr int kHeight = 4950;

constexpr const char* kLines[] = {
    "Builds screen savers from your pictures, video clips and sounds,",
    "with texts, links to your web site and updates from the internet.",
    "Packages: self-extracting file, ZIP file, floppy set, directory or CD.",
    "Made by the Quintaro developers.",
};

}  // namespace

About::About(PagesContext&)
    : FormWindow("About", "About Quintaro Wizard", kWidth, kHeight, Border::FixedDialog) {
    setFont(platform::FormFont(8.25, true));
    Frame1 = new platform::FormFrame(this, "Frame1", "", 240, 120, 7695, 3960);
    // Label and kLines both hold four entries; each label sits 720 below the one before, starting
    // at 600, so the fourth is at 600 + 3 × 720 = 2760 inside the frame.
    for (std::size_t i = 0; i < Label.size(); ++i) {
        Label[i] = new platform::FormLabel(Frame1, QString("Label%1").arg(i + 1), 360, 600 + 720 * static_cast<int>(i));
        Label[i]->SetCaption(kLines[i]);
    }
    Ok = new platform::FormButton(this, "Ok", "OK", 3480, 4320, 1215, 375);
    // OK is both the default and the cancel button, so Enter and Escape both reach the handler
    // below.
    SetDefaultButton(Ok);
    SetCancelButton(Ok);
    connect(Ok, &QPushButton::clicked, this, [this] {
        hide();
        Unload();
    });
    ShowAboutBox();
}

void About::ShowAboutBox() {
    platform::CentreOnScreen(this);
    // The version is appended directly to the title, with no separator added here.
    Frame1->setTitle(QString(kWizardTitle) + kWizardVersion);
}

}  // namespace wizard
