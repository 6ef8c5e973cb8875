/*
 * Builds the About window's controls at fixed places in twips, then fills them from the project.
 * The saver's name becomes a centred, underlined title, and the About captions are fitted and
 * centred one per row. Those among the first kStyledLineCount that IsLinkLine accepts are styled
 * as links, and the maker's address is read from the settings file. Clicking a caption row or the
 * maker line passes its caption text to OpenUrl. The constructor creates every control before
 * LoadAboutWindow sets the captions, since the layout depends on the widths of the text.
 */
#include "saver/dialogs/about_window.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_line.h"
#include "platform/forms/twips.h"
#include "saver/dialogs/link_lines.h"
#include "saverlib/main_settings.h"
#include "saverlib/open_url.h"
#include "saverlib/profile_keys.h"
#include "saverlib/text_routines.h"

#include <QPushButton>

namespace dialogs {

namespace {

using platform::TwipsToPixels;

constexpr int kWidth = 8100;
constexpr int kHeight = 7065;
constexpr std::size_t kStyledLineCount = 10;
const QColor kRuleColor(0, 0, 128);   // &H800000

// Row tops in twips: row 0 sits at 1440 and later rows are 240 apart from 1695, so row 3 sits at
// 1695 + 480 = 2175.
int LineTop(std::size_t i) { return i == 0 ? 1440 : 1695 + 240 * static_cast<int>(i - 1); }

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The lines keep this far from the window's edges; a longer one is shortened to fit.
constexpr int kLineMargin = 240;

// Fits first, because the centring uses the width left after shortening; a 6000-twip caption lands
// at left (8100 - 6000) / 2 = 1050.
void FitAndCentre(platform::FormLabel* label) {
    label->FitWithinTwips(kWidth - 2 * kLineMargin);
    label->SetLeftTwips((kWidth - label->WidthTwips()) / 2);
}

}  // namespace

About::About(saver::SaverContext& context) : FormWindow("About", "About", kWidth, kHeight), context_(context) {
    Label1 = new platform::FormLabel(this, "Label1", 0, 360);
    Label1->setFont(platform::FormFont(9.75, true));
    Line1_0 = new platform::FormLine(this, "Line1(0)", kRuleColor, 2);

    for (std::size_t i = 0; i < Label3.size(); ++i) {
        Label3[i] = new platform::FormLabel(this, QString("Label3(%1)").arg(i), 0, LineTop(i));
        connect(Label3[i], &platform::FormLabel::Clicked, this,
                [this, i] { saver::OpenUrl(context_, Label3[i]->Caption().toStdString(), -1); });
    }

    Line1_2 = new platform::FormLine(this, "Line1(2)", kRuleColor, 2);
    Line1_2->SetTwips(960, 6840, 4320);

    Ok = new QPushButton("OK", this);
    Ok->setObjectName("Ok");
    Ok->setGeometry(TwipsToPixels(3480), TwipsToPixels(6480), TwipsToPixels(platform::kButtonWidth),
                    TwipsToPixels(platform::kButtonHeight));
    Ok->setDefault(true);
    // Ahead of the link lines above it, so that Enter closes the window rather than opening one.
    Ok->setFocus();
    connect(Ok, &QPushButton::clicked, this, &About::Unload);

    Label15 = new platform::FormLabel(this, "Label15", 960, 4680);
    Label15->SetForeColor(kLinkColor);
    Label15->SetHandPointer();
    Label15->TakeFocusAsLink();
    connect(Label15, &platform::FormLabel::Clicked, this,
            [this] { saver::OpenUrl(context_, Label15->Caption().toStdString(), 0); });

    LoadAboutWindow();
}

void About::LoadAboutWindow() {
    platform::CentreOnScreen(this);

    Label1->SetCaption(Text(saver::DoubleAmpersands(context_.Project.SaverName)));
    FitAndCentre(Label1);
    // The rule sits 10 twips under the title and spans exactly its fitted width.
    const int underline = Label1->TopTwips() + Label1->HeightTwips() + 10;
    Line1_0->SetTwips(Label1->LeftTwips(), Label1->LeftTwips() + Label1->WidthTwips(), underline);

    for (std::size_t i = 0; i < Label3.size(); ++i) Label3[i]->SetCaption(Text(context_.Project.AboutCaptions[i]));
    // Only the first kStyledLineCount captions are checked for links; any later rows keep plain
    // styling but still open their caption on a click.
    for (std::size_t i = 0; i < kStyledLineCount; ++i)
        if (IsLinkLine(context_, Label3[i]->Caption().toStdString())) ShowAsLink(Label3[i], LinkPointer::Hand);
    LayoutAboutLines();

    const std::string makerUrl =
        saver::ReadKeyPath(saver::SettingsFileName(context_.settings, context_.settings.WindowsDir), saver::kMainSection, "MakerUrl");
    Label15->SetCaption(Text(makerUrl));
    // An empty MakerUrl setting hides the line, so no empty link can be clicked.
    Label15->setVisible(!makerUrl.empty());
}

void About::LayoutAboutLines() {
    for (platform::FormLabel* line : Label3) FitAndCentre(line);
}

}  // namespace dialogs
