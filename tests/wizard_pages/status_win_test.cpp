#include "platform/forms/form_label.h"
#include "platform/forms/twips.h"
#include "tests/support/screenshot.h"
#include "tests/wizard_pages/wizard_fixture.h"
#include "wizard/pages/build_completion.h"
#include "wizard/pages/destination_page.h"
#include "wizard/pages/status_win.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

using wizard::DestinationKind;
using wizard::StatusWin;

class StatusWinTest : public testsupport::WizardFixture {
protected:
    StatusWin& Open() { return *forms.Show<StatusWin>(context); }

    // The band's colour at step fraction across it (0 to 1), drawn as the window shows it.
    static QColor BandAt(StatusWin& status, double fraction) {
        const QImage picture = status.grab().toImage();
        const int left = platform::TwipsToPixels(status.WidthTwips() / 2 - 1600);
        const int width = platform::TwipsToPixels(3200);
        return picture.pixelColor(left + static_cast<int>(fraction * (width - 1)), platform::TwipsToPixels(1050));
    }
};

// The caption is written beside the title bar's buttons in a bold font: the window leaves it whole.
TEST_F(StatusWinTest, TheCaptionFitsTheWindow) {
    StatusWin& status = Open();
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    EXPECT_GE(status.width(), metrics.horizontalAdvance("Creating Screen Saver .. Please Wait") + 3 * metrics.height());
    EXPECT_NEAR(status.OKButton->geometry().center().x(), status.width() / 2, 1);
}

// The two lines and the band while a build runs: the file line counts the files, the band all
// steps; more disks than estimated raise the page's estimate.
TEST_F(StatusWinTest, TheLinesAndTheBandFollowTheBuild) {
    StatusWin& status = Open();
    state.build.DiskCount = 1;
    status.SetFileTotal(12);
    status.ShowBuildProgress(16, 0);
    EXPECT_EQ(status.Label10->Caption(), "Creating File number 1 of 12");
    EXPECT_EQ(status.Label11->Caption(), "Creating Disk number 1 of 1");
    EXPECT_EQ(BandAt(status, 0.02), QColor(Qt::white));

    state.build.CurFile = 8;
    state.build.CurDisk = 2;
    status.ShowBuildProgress(0, 8);
    EXPECT_EQ(status.Label10->Caption(), "Creating File number 8 of 12");
    EXPECT_EQ(status.Label11->Caption(), "Creating Disk number 2 of 2");
    EXPECT_EQ(state.build.DiskCount, 2);
    EXPECT_EQ(BandAt(status, 0.45), QColor(0, 0, 128));
    EXPECT_EQ(BandAt(status, 0.55), QColor(Qt::white));
    for (platform::FormLabel* label : {status.Label10, status.Label11})
        EXPECT_EQ(label->x() + label->width() / 2, status.width() / 2) << label->Caption().toStdString();

    // A set being written onto its disks: the disk line comes under the set's name.
    status.Label11->SetCaption("a:\\Sea.exe");
    status.ShowDiskProgress(3, 7);
    EXPECT_EQ(status.Label12->Caption(), "Creating Disk number 3 of 7");
    EXPECT_GE(status.Label12->y(), status.Label11->y() + status.Label11->height());
    EXPECT_TRUE(test_support::SaveScreenshot(status, "build_status_floppy_set"));

    // The finished band takes the window's face.
    status.ShowBuildProgress(16, 16);
    EXPECT_EQ(BandAt(status, 0.98), status.palette().color(QPalette::Button));
}

// Every line of each kind's completion shows whole: the window grows up to the screen's width,
// and a path wider than that wraps after its separators.
TEST_F(StatusWinTest, TheCompletionShowsEachLineWhole) {
    const std::string home = "/home/photographer-of-the-coast/Pictures/Holiday by the Sea 2026/output";
    struct Case {
        const char* name;
        DestinationKind kind;
        bool imagesOnly;
        std::string shown;
    };
    const Case cases[] = {
        {"exe", DestinationKind::SelfExtracting, false, home + "/glowmar.exe"},
        {"zip", DestinationKind::Zip, false, home + "/glowmar.zip"},
        {"floppy", DestinationKind::Floppy, false, "a:\\Sea Views.exe"},
        {"directory", DestinationKind::Directory, false, home + "/GLOWMAR"},
        {"cd", DestinationKind::Cd, false, home + "/CDImage"},
        {"images_exe", DestinationKind::SelfExtracting, true, home + "/glowmar.exe"},
        {"images_directory", DestinationKind::Directory, true, home + "/GLOWMAR"},
        {"wrapped", DestinationKind::Directory, false, home + home + home + home + "/GLOWMAR"},
    };
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusWin& status = Open();
        wizard::ShowCompletionTexts(status, {c.kind, c.imagesOnly, c.shown});
        EXPECT_LE(status.width(), std::max(screen, platform::TwipsToPixels(4770)));
        for (platform::FormLabel* label :
             {status.Label10, status.Label11, status.Label12, status.Label15, status.Label16, status.Label17}) {
            if (label->Caption().isEmpty()) continue;
            EXPECT_GE(label->x(), 0) << label->Caption().toStdString();
            EXPECT_LE(label->x() + label->width(), status.width()) << label->Caption().toStdString();
            EXPECT_EQ(QString(label->text()).remove(QLatin1Char('\n')), label->Caption());
        }
        // Lines below a wrapped one stay clear of it.
        EXPECT_LE(status.Label11->y() + status.Label11->height(), status.Label15->y());
        EXPECT_LE(status.Label17->y() + status.Label17->height(), status.OKButton->y());
        EXPECT_LE(status.OKButton->y() + status.OKButton->height(), status.height());
        EXPECT_EQ(std::string(c.name) == "wrapped", status.Label11->text().contains(QLatin1Char('\n')));
        EXPECT_TRUE(test_support::SaveScreenshot(status, QString("build_complete_") + c.name));
        status.Unload();
        DeleteUnloaded();
    }
}

}  // namespace
