/*
 * Builds the settings dialog for one variant from its OptionsLayout table and then loads the
 * settings into it. Controls that a variant does not show are parented to a hidden widget, so
 * every member pointer is valid in every variant. The transition-speed bar and the ordering
 * choices write into the in-memory settings as soon as they change, while OK writes everything to
 * the file. The buttons open the other windows through the single instances kept in DialogsState.
 * LoadSettingsDialog sets SettingsDialogOpen to -1, and OnUnload sets it back to 0.
 */
#include "saver/dialogs/options_window.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_frame.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_scroll_bar.h"
#include "saver/dialogs/about_window.h"
#include "saver/dialogs/int_update_window.h"
#include "saver/dialogs/options_layout.h"
#include "saver/dialogs/sel_dir_window.h"
#include "saver/dialogs/set_passwd_window.h"
#include "saverlib/forms/effect_box_controls.h"
#include "saverlib/open_url.h"

namespace dialogs {

namespace {

using platform::FormButton;
using platform::FormCheckBox;
using platform::FormFrame;
using platform::FormLabel;
using platform::FormOptionButton;
using platform::FormScrollBar;
using platform::kButtonHeight;
using platform::kButtonWidth;

// Height of the check boxes, option buttons and scroll bars.
constexpr int kBoxHeight = 255;
constexpr int kWideButtonWidth = 1815;
constexpr int kWideButtonHeight = 495;

// The display frame's three columns (Frame1 twips), divided by two thin frames.
constexpr int kDisplayColumnWidth = 2085;
// Inset of each column's controls from the column's left edge.
constexpr int kColumnMargin = 240;
constexpr int kBarWidth = 1605;
constexpr int kCaptionTop = 360;
constexpr int kBarTop = 1200;

constexpr TwipsPlace kPasswordFrame{240, 240};

// Left edge of a column inside Frame1; for example, column 2 starts at 2 × 2085 + 240 = 4410.
int ColumnLeft(int column) { return column * kDisplayColumnWidth + kColumnMargin; }

FormLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top) {
    auto* label = new FormLabel(parent, name, left, top);
    label->SetCaption(caption);
    return label;
}

// A frame 30 twips wide and 1695 high, placed on a column boundary, whose dark left and light
// right borders draw an etched line.
FormFrame* MakeDivider(QWidget* frame, const QString& name, int left) {
    auto* divider = new FormFrame(frame, name, QString(), left, 300, 30, 1695);
    divider->setFlat(true);
    divider->setStyleSheet("QGroupBox { border: none; border-left: 1px solid palette(mid); border-right: 1px solid palette(light); }");
    return divider;
}

}  // namespace

// LayoutOf is called again for each base-class argument, because layout_ is only set after the
// base class has been built.
Options::Options(DialogContext& context, OptionsVariant variant)
    : FormWindow(LayoutOf(variant).name, "Options", LayoutOf(variant).width, LayoutOf(variant).height, LayoutOf(variant).border),
      context_(context),
      layout_(LayoutOf(variant)) {
    // The opener enables it.
    setEnabled(false);

    // A variant that does not show a control still has it, in a frame nobody sees.
    QWidget* displayHost = this;
    // Variants without display controls get an invisible host widget; the controls still exist, so
    // loading and saving work on them unchanged.
    if (!layout_.showsDisplayControls) {
        displayHost = new QWidget(this);
        displayHost->hide();
    }
    // Every build step must finish before LoadSettingsDialog, which fills these controls and
    // places the Settings lines against Picture1 or Frame1.
    BuildEffectBoxes(displayHost);
    BuildDisplayFrame(displayHost);
    BuildButtons(displayHost);
    BuildSettingsLines();
    BuildPasswordFrame();
    BuildMakerLines(displayHost);

    LoadSettingsDialog();
}

void Options::BuildEffectBoxes(QWidget* host) {
    Frame6 = new FormFrame(host, "Frame6", "  Transition Effects  ", 240, 240, 6255, 2775);
    Frame6->setVisible(layout_.showsEffectList);
    // Check2 aliases the effect boxes' own check box, so it stays valid while EffectBoxes exists.
    EffectBoxes = new saver::EffectBoxControls(Frame6, layout_.effectCaptions, context_.saver.settings.EffectFlags);
    Check2 = EffectBoxes->Check2;
}

void Options::BuildDisplayFrame(QWidget* host) {
    Frame1 = new FormFrame(host, "Frame1", " Display Properties ", layout_.displayFrame.left, layout_.displayFrame.top, 6255, 2055);
    Frame7 = MakeDivider(Frame1, "Frame7", kDisplayColumnWidth);
    Frame8 = MakeDivider(Frame1, "Frame8", 2 * kDisplayColumnWidth);

    Label13 = MakeLabel(Frame1, "Label13", "Display Time", ColumnLeft(0), kCaptionTop);
    // The caption is set by loading and by ShowDisplayTime whenever the bar changes.
    DispTime_0 = new FormLabel(Frame1, "DispTime(0)", ColumnLeft(0), 720);
    QFont bold = font();
    bold.setBold(true);
    DispTime_0->setFont(bold);
    DispTime_0->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DispTime_0->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A white box, not a transparent caption.
    DispTime_0->setAttribute(Qt::WA_TranslucentBackground, false);
    // Together with the fill and palette below, this draws the time on an opaque white panel.
    DispTime_0->setAttribute(Qt::WA_NoSystemBackground, false);
    DispTime_0->setAutoFillBackground(true);
    QPalette white = DispTime_0->palette();
    white.setColor(QPalette::Window, Qt::white);
    DispTime_0->setPalette(white);
    Label1_0 = MakeLabel(Frame1, "Label1(0)", "Seconds", ColumnLeft(0) + 960, 750);
    // Display time runs from 2 to 180 seconds. Loading holds a longer stored time at 180, and OK
    // refuses anything outside this range.
    HScroll1_0 = new FormScrollBar(Frame1, "HScroll1(0)", Qt::Horizontal, ColumnLeft(0), kBarTop, kBarWidth, kBoxHeight, 2, 180, 2);
    connect(HScroll1_0, &FormScrollBar::Change, this, &Options::ShowDisplayTime);

    Label14 = MakeLabel(Frame1, "Label14", "Transition Speed", ColumnLeft(1), kCaptionTop);
    // The speed goes into DelayFactor at once, before OK, so Cancel does not undo a change made
    // here.
    HScroll2 = new FormScrollBar(Frame1, "HScroll2", Qt::Horizontal, ColumnLeft(1), kBarTop, kBarWidth, kBoxHeight, 1, 10, 1);
    connect(HScroll2, &FormScrollBar::Change, this,
            [this] { context_.saver.settings.DelayFactor = static_cast<std::int16_t>(HScroll2->value()); });  // SetTransitionSpeed
    Label3 = MakeLabel(Frame1, "Label3", "Fast", ColumnLeft(1), kBarTop + 300);
    // Placed at 0 first so that its width is known from the caption, then right-aligned to the
    // bar's end: for a width W, the left edge is 4170 − 240 − ... in short, 3930 − W.
    Label2 = MakeLabel(Frame1, "Label2", "Slow", 0, kBarTop + 300);
    Label2->SetLeftTwips(ColumnLeft(1) + kBarWidth - Label2->WidthTwips());

    Label15 = MakeLabel(Frame1, "Label15", "Image Ordering", ColumnLeft(2), kCaptionTop);
    Ord_Alpha_Opt = new FormOptionButton(Frame1, "Ord_Alpha_Opt", "Alphabetical", ColumnLeft(2), 780, 1575, kBoxHeight);
    Ord_Rand_Opt = new FormOptionButton(Frame1, "Ord_Rand_Opt", "Random", ColumnLeft(2), 1140, 1575, kBoxHeight);
    // Alphabetical stores 1 and Random stores 2; loading selects Alphabetical only for a stored 1.
    connect(Ord_Alpha_Opt, &FormOptionButton::Click, this, [this] { context_.saver.settings.ImgOrder = 1; });  // SelectAlphabeticalOrder
    connect(Ord_Rand_Opt, &FormOptionButton::Click, this, [this] { context_.saver.settings.ImgOrder = 2; });   // SelectRandomOrder

    // Both boxes are built on the host, so they are hidden in a variant without display controls.
    EnlargeImageCheck = new FormCheckBox(host, "EnlargeImageCheck", "  Enlarge Images to fit display size.", layout_.enlargeBox.left,
                                         layout_.enlargeBox.top, 4455, kBoxHeight);
    Check3 = new FormCheckBox(host, "Check3", "Don't Play Sound", layout_.soundBox.left, layout_.soundBox.top, 1935, kBoxHeight);
}

void Options::BuildButtons(QWidget* host) {
    // The narrow buttons are always built on the window itself, so OK, Cancel and About show in
    // every variant.
    const auto narrow = [this](const char* name, const char* caption, int top) {
        return new FormButton(this, name, caption, layout_.narrowButtonLeft, top, kButtonWidth, kButtonHeight);
    };
    OK_button = narrow("OK_button", layout_.okCaption, layout_.okTop);
    SetDefaultButton(OK_button);
    connect(OK_button, &FormButton::clicked, this, &Options::SaveSettingsDialog);
    Cancel_button = narrow("Cancel_button", "&Cancel", layout_.cancelTop);
    SetCancelButton(Cancel_button);
    connect(Cancel_button, &FormButton::clicked, this, &Options::Unload);  // CloseSettingsDialog
    Command4 = narrow("Command4", "&About ...", layout_.aboutTop);
    // The About window gets only the saver context; the other windows opened here get the whole
    // dialog context.
    connect(Command4, &FormButton::clicked, this, [this] { context_.state.about.Show(context_.saver); });  // OpenAboutBox

    // Built on the host, so Create Wallpaper disappears along with the display controls.
    Command3 = new FormButton(host, "Command3", "&Create Wallpaper", layout_.wideButtonLeft, layout_.wallpaperTop, kWideButtonWidth,
                              kWideButtonHeight);
    connect(Command3, &FormButton::clicked, this, [this] { context_.state.selDir.Show(context_); });  // OpenWallpaperMaker
    // Always built on the window; loading hides it when DisableIntUpdate is 1.
    Command6 = new FormButton(this, "Command6", "&Web Update", layout_.wideButtonLeft, layout_.webUpdateTop, kWideButtonWidth,
                              kWideButtonHeight);
    connect(Command6, &FormButton::clicked, this, [this] { context_.state.intUpdate.Show(context_); });  // OpenWebUpdate
}

void Options::BuildSettingsLines() {
    // An invisible box that exists only so the Settings lines can be centred on it.
    Picture1 = new QWidget(this);
    Picture1->setObjectName("Picture1");
    platform::PlaceInTwips(Picture1, layout_.linesBox.left, layout_.linesBox.top, layout_.linesBoxWidth, 495);
    Picture1->hide();
    for (std::size_t k = 0; k < SettingsLines.size(); ++k) {
        // Names run Label5, Label6 and onward. Every line starts at the same place;
        // ShowSettingsTexts stacks the lines and centres each one later.
        FormLabel* line = new FormLabel(this, QString("Label%1").arg(k + 5), layout_.linesBox.left, layout_.linesTop);
        line->SetCaption(QString());
        line->hide();
        connect(line, &FormLabel::Clicked, this,
                [this, line] { saver::OpenUrl(context_.saver, line->Caption().toStdString(), -1); });  // OpenSettingsLink
        SettingsLines[k] = line;
    }
}

void Options::BuildPasswordFrame() {
    // The frame is built on the window in every variant; loading also hides it, with its check box
    // and button, when NT4Flag is -1.
    Frame2 = new FormFrame(this, "Frame2", "      Password       ", kPasswordFrame.left, kPasswordFrame.top, 4575, 1095);
    Frame2->setVisible(layout_.showsPasswordFrame);
    SetProt = new FormCheckBox(Frame2, "SetProt", "On / Off", 240, 480, 1335, kBoxHeight);
    // The Set Password button is enabled only while protection is ticked, matching what loading
    // sets.
    connect(SetProt, &FormCheckBox::Click, this, [this] { SetPass->setEnabled(SetProt->Value() == 1); });  // TogglePasswordProtection
    SetPass = new FormButton(Frame2, "SetPass", "&Set Password", 1800, 405, 1575, kButtonHeight);
    connect(SetPass, &FormButton::clicked, this, [this] { context_.state.setPasswd.Show(context_); });  // OpenSetPassword
}

void Options::BuildMakerLines(QWidget* host) {
    Label4 = new FormLabel(host, "Label4", layout_.makerLines.left, layout_.makerLines.top);
    // The address line sits 240 twips below the maker's fixed line.
    Label12 = new FormLabel(host, "Label12", layout_.makerLines.left, layout_.makerLines.top + 240);
    Label12->SetForeColor(kLinkColor);
    Label12->SetHandPointer();
    Label12->TakeFocusAsLink();
    connect(Label12, &FormLabel::Clicked, this,
            [this] { saver::OpenUrl(context_.saver, Label12->Caption().toStdString(), 0); });  // OpenMakerSite
}

// Clears the -1 that loading set. The update run window reads this flag to decide between clearing
// its hourglass and bringing the show forward.
void Options::OnUnload() { context_.state.SettingsDialogOpen = 0; }  // MarkSettingsClosed

}  // namespace dialogs
