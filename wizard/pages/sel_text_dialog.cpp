/*
 * Builds the header and footer text dialog and moves one text record between the settings files
 * and its controls. The constructor lays out the thumbnail and two identical blocks.
 * LoadImageTextDialog then reads the common group and the picture's own group, and ShowGroup puts
 * whichever one the box chooses into the controls. TakeShownGroup reads the controls back into
 * that group only when they differ from what ShowGroup left there, and marks the group edited;
 * SwitchTextGroup, SaveImageText and ClearImageText each call it before changing what is shown.
 * Every change to a block's lists or style boxes restyles and moves its sample on the thumbnail,
 * and OK writes only the edited groups.
 */
#include "wizard/pages/sel_text_dialog.h"

#include "platform/desktop/screen_fonts.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_frame.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/message_box.h"
#include "platform/forms/twips.h"
#include "platform/runtime/number_text.h"
#include "saverlib/forms/preview_pane.h"
#include "saverlib/profile_keys.h"
#include "saverlib/text_colors.h"
#include "saverlib/text_sections.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/wizard_settings.h"
#include "wizard/pages/key_write_check.h"

#include <algorithm>

namespace wizard {

namespace {

using platform::FormButton;
using platform::FormCheckBox;
using platform::FormComboBox;
using platform::FormLabel;
using platform::kButtonHeight;
using platform::kButtonWidth;

// Sizes and places are in twips, and Pixels converts them for Qt calls. The blocks fill the width
// right of the pane: kBlockLeft is 120 + 2775 + 180 = 3075 and kBlockWidth is 9240 − 3075 − 120 =
// 6045.
constexpr int kWidth = 9240;
constexpr int kHeight = 6480;
constexpr int kMargin = 120;
constexpr int kPaneWidth = 2775;
constexpr int kPaneHeight = 2205;
constexpr saver::PreviewArea kPictTemp{.left = 120, .top = 120, .width = 2535, .height = 1965};
constexpr int kBlockLeft = kMargin + kPaneWidth + 180;
constexpr int kBlockWidth = kWidth - kBlockLeft - kMargin;
constexpr int kComboHeight = 315;
constexpr int kBoxHeight = 255;
constexpr int kSampleEdge = 10;  // twips between a sample and the thumbnail's edge
// The size lists offer 8 to 30 inclusive, 23 entries; a typed size outside that range is still
// taken, as long as it is a number.
constexpr int kSmallestSize = 8;
constexpr int kLargestSize = 30;

// A list index is the number stored as a location or style: location 0 centres the sample, 1 puts
// it at the left, any other index puts it at the right, and the styles are bold, italic and
// underline in FontStyle order.
const char* const kLocations[] = {"Center", "Left Corner", "Right Corner"};
const char* const kStyles[] = {"Bold", "Italic", "Underline"};

int Pixels(int twips) { return platform::TwipsToPixels(twips); }

}  // namespace

SelText::SelText(PagesContext& context, PageImage image)
    : FormWindow("SelText", "Enter the text to display on the Image", kWidth, kHeight, Border::FixedDialog),
      context_(context),
      image_(std::move(image)) {
    // Label1 is centred across the pane: with a label 1500 twips wide, its left is (2775 − 1500) /
    // 2 = 637.
    Picture1 = new saver::PreviewPane(this, "Picture1", QString(), kMargin, kMargin, kPaneWidth, kPaneHeight, kPictTemp);
    Label1 = new FormLabel(Picture1, "Label1", "No Image file selected.", 0, 1020);
    Label1->SetLeftTwips((kPaneWidth - Label1->WidthTwips()) / 2);
    Label13 = new FormLabel(this, "Label13", "Some transition effects will not support text.", kMargin, kMargin + kPaneHeight + 120);
    QFont italic = Label13->font();
    italic.setItalic(true);
    Label13->setFont(italic);
    Label13->WrapWithinTwips(kPaneWidth);

    // The footer block sits 2580 twips lower, 120 below the header's 2460-twip frame; only the
    // header's font list is built sorted.
    BuildBlock(Header, "H", " Header ", kMargin, true);
    BuildBlock(Footer, "F", " Footer ", kMargin + 2580, false);
    // The samples are children of Picture1, so RestyleSample places them in the pane's
    // coordinates; they are created after BuildBlock has already connected the restyle signals.
    Header.sample = new FormLabel(Picture1, "Label7", "Header", 0, 0);
    Footer.sample = new FormLabel(Picture1, "Label11", "Footer", 0, 0);

    CommonText = new FormCheckBox(this, "CommonText", "Use this text for all the Images.", kBlockLeft, 5340, kBlockWidth, kBoxHeight);
    const int buttonTop = kHeight - kMargin - kButtonHeight;
    Command3 = new FormButton(this, "Command3", "&Clear All", kBlockLeft, buttonTop, kButtonWidth, kButtonHeight);
    Command2 = new FormButton(this, "Command2", "Cancel", kWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    // OK sits one margin left of Cancel, both right-aligned on the bottom margin.
    Command1 = new FormButton(this, "Command1", "&OK", kWidth - 2 * kMargin - 2 * kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    SetDefaultButton(Command1);
    SetCancelButton(Command2);
    connect(Command1, &FormButton::clicked, this, &SelText::SaveImageText);
    connect(Command2, &FormButton::clicked, this, &SelText::Unload);
    connect(Command3, &FormButton::clicked, this, &SelText::ClearImageText);
    // Loading runs last, once every control it fills exists.
    LoadImageTextDialog();
}

void SelText::BuildBlock(TextBlockControls& block, const QString& prefix, const QString& caption, int top, bool sortedFonts) {
    block.frame = new platform::FormFrame(this, prefix + "Frame", caption, kBlockLeft, top, kBlockWidth, 2460);
    // The text boxes span the frame less 240 twips; the font row splits that into quarters (5805 /
    // 4 = 1451), the name taking two and the size, colour and place one each.
    const int inner = kBlockWidth - 240;
    for (std::size_t i = 0; i < block.Text.size(); ++i) {
        // One line each: a settings value holds no line break.
        block.Text[i] = new platform::FormTextBox(block.frame, prefix + "Text" + QString::number(i), 120,
                                                  240 + static_cast<int>(i) * 345, inner, kComboHeight);
        block.Text[i]->setMaxLength(static_cast<int>(saver::kKeyCharacters));
    }
    const int fontTop = 1320;
    const int column = inner / 4;
    new FormLabel(block.frame, prefix + "FontLabel", (prefix == "H" ? "Header" : "Footer") + QString(" Font Type:"), 120, fontTop);
    block.FontName = new FormComboBox(block.frame, prefix + "FontName", 120, fontTop + 225, 2 * column - 60, kComboHeight,
                                      FormComboBox::Style::DropDownCombo, sortedFonts);
    block.FontSize = new FormComboBox(block.frame, prefix + "FontSize", 120 + 2 * column, fontTop + 225, column - 60, kComboHeight,
                                      FormComboBox::Style::DropDownCombo);
    block.FontColor = new FormComboBox(block.frame, prefix + "FontColor", 120 + 3 * column, fontTop + 225, column, kComboHeight,
                                       FormComboBox::Style::DropDownCombo);
    const int styleTop = fontTop + 645;
    for (std::size_t i = 0; i < block.FontStyle.size(); ++i) {
        block.FontStyle[i] = new FormCheckBox(block.frame, prefix + "FontStyle" + QString::number(i), kStyles[i],
                                              120 + static_cast<int>(i) * 1080, styleTop, 1020, kBoxHeight);
        // The lambdas hold a reference to Header or Footer, members that live as long as the
        // window does.
        connect(block.FontStyle[i], &FormCheckBox::Click, this, [this, &block] { RestyleSample(block); });
    }
    block.Location = new FormComboBox(block.frame, prefix + "Location", 120 + 3 * column, styleTop - 30, column, kComboHeight,
                                      FormComboBox::Style::DropDownCombo);
    // Both Click and Change restyle, so the sample follows typed text as well as picked entries.
    for (FormComboBox* list : {block.FontName, block.FontSize, block.FontColor, block.Location}) {
        connect(list, &FormComboBox::Click, this, [this, &block] { RestyleSample(block); });
        connect(list, &FormComboBox::Change, this, [this, &block] { RestyleSample(block); });
    }
}

void SelText::LoadImageTextDialog() {
    platform::CentreOnScreen(this);
    SetHourglass(true);
    Label1->setVisible(image_.name.empty());
    if (!image_.name.empty()) Picture1->ShowImagePreview(image_.Path());
    const std::string& windowsDir = context_.wizard.startup.WindowsDir;
    // The common group is read first, because its stored flag decides which group the box and
    // controls show.
    ReadTextGroup(commonText_, windowsDir, saver::kCommonTextPrefix);
    showsCommon_ = commonText_.CommonTextFlag == 1;
    // Keys under a name the settings files cannot tell from another's are the other file's.
    if (image_.name.empty() || image_.NameFitsKeys(KeyUse::Texts))
        ReadTextGroup(ownText_, windowsDir, image_.name);
    else
        ownText_ = saver::DefaultTextGroup();
    // With the flag zeroed in both records, comparisons between records see only texts and styles;
    // from here the box holds the flag, and SaveImageText writes it back. ownStored_ keeps this
    // state for SwitchTextGroup to restore.
    ownText_.CommonTextFlag = commonText_.CommonTextFlag = 0;
    ownStored_ = ownText_;

    const QStringList fonts = platform::ScreenFontNames();
    for (TextBlockControls* block : {&Header, &Footer}) {
        for (const QString& font : fonts) block->FontName->AddItem(font);
        for (int size = kSmallestSize; size <= kLargestSize; ++size)
            block->FontSize->AddItem(QString::fromStdString(platform::NumberText(size)));
        for (const char* name : saver::kTextColorNames) block->FontColor->AddItem(name);
        for (const char* location : kLocations) block->Location->AddItem(location);
    }
    ShowGroup();
    CommonText->SetValue(showsCommon_ ? 1 : 0);
    // Connected only after the box has its first value, so setting that value does not run
    // SwitchTextGroup.
    connect(CommonText, &FormCheckBox::Click, this, &SelText::SwitchTextGroup);
    SetHourglass(false);
}

void SelText::ShowGroup() {
    const saver::ImageTextRecord& record = showsCommon_ ? commonText_ : ownText_;
    LoadBlock(Header, record.HeaderLines, record.HeaderFontName, record.HeaderFontSize, record.HeaderStyle, record.HeaderColor,
              record.HeaderLocation);
    LoadBlock(Footer, record.FooterLines, record.FooterFontName, record.FooterFontSize, record.FooterStyle, record.FooterColor,
              record.FooterLocation);
    // The snapshot holds what the controls show, not what was stored: a stored colour past the
    // list reads back as −1. TakeShownGroup compares against this snapshot, not against the group
    // itself.
    TakeShownRecord(shownAsLoaded_);
}

void SelText::TakeShownGroup() {
    // Starting from a copy of the group keeps the fields the controls do not carry, such as the
    // flag.
    saver::ImageTextRecord shown = showsCommon_ ? commonText_ : ownText_;
    TakeShownRecord(shown);
    // What the controls could not show as stored (a colour or place the lists lack) stays stored unless edited.
    if (shown == shownAsLoaded_) return;
    (showsCommon_ ? commonText_ : ownText_) = shown;
    (showsCommon_ ? commonEdited_ : ownEdited_) = true;
}

void SelText::TakeShownRecord(saver::ImageTextRecord& record) const {
    const auto take = [](const TextBlockControls& block, std::array<std::string, 3>& lines, std::string& fontName,
                         std::int16_t& fontSize, std::array<std::int16_t, 3>& style, std::int32_t& color, std::int16_t& location) {
        fontName = block.FontName->Text().toStdString();
        // A size that is no number keeps the group's last one; OK refuses it.
        if (const auto size = platform::TextToInteger(block.FontSize->Text().toStdString())) fontSize = *size;
        // ListIndex is −1 when no colour is selected.
        color = block.FontColor->ListIndex();
        for (std::size_t i = 0; i < 3; ++i) {
            style[i] = static_cast<std::int16_t>(block.FontStyle[i]->Value());
            lines[i] = block.Text[i]->text().toStdString();
        }
        location = static_cast<std::int16_t>(block.Location->ListIndex());
    };
    take(Header, record.HeaderLines, record.HeaderFontName, record.HeaderFontSize, record.HeaderStyle, record.HeaderColor,
         record.HeaderLocation);
    take(Footer, record.FooterLines, record.FooterFontName, record.FooterFontSize, record.FooterStyle, record.FooterColor,
         record.FooterLocation);
}

// The box chooses which texts the dialog edits: the picture's own or those of every picture. Each
// keeps its edits while the other shows; texts typed before the first common ones are made become
// the common ones, and go back to the picture when the box is unticked before OK.
void SelText::SwitchTextGroup() {
    const bool common = CommonText->Value() == 1;
    // A click that leaves the box on the group already shown changes nothing.
    if (common == showsCommon_) return;
    // The shown group's edits are saved into it before the other group replaces it in the
    // controls.
    TakeShownGroup();
    // Lending happens only while the common group is still the default and the picture's own group
    // was edited. The edits move over, the own group falls back to what was read, and lent_ keeps
    // both former groups. Example: typing a header with no common texts stored, then ticking the
    // box, makes that header the common one.
    if (common && commonText_ == saver::DefaultTextGroup() && ownEdited_) {
        lent_ = LentText{ownText_, commonText_, commonEdited_};
        commonText_ = ownText_;
        commonEdited_ = true;
        ownText_ = ownStored_;
        ownEdited_ = false;
    } else if (!common && lent_) {
        // Common texts edited after they were lent stay the user's common texts.
        if (commonText_ == lent_->own) {
            // The common group is unchanged since lending, so it goes back to what it was before.
            commonText_ = lent_->common;
            commonEdited_ = lent_->commonEdited;
        }
        ownText_ = lent_->own;
        // The edits belong to the picture again and will be written as its own.
        ownEdited_ = true;
        lent_.reset();
    }
    showsCommon_ = common;
    ShowGroup();
}

void SelText::LoadBlock(TextBlockControls& block, const std::array<std::string, 3>& lines, const std::string& fontName,
                        std::int16_t fontSize, const std::array<std::int16_t, 3>& style, std::int32_t color, std::int16_t location) {
    // A font or size the lists lack shows as typed, so that OK keeps it as stored.
    block.FontName->SetText(QString::fromStdString(fontName.empty() ? "Arial" : fontName));
    block.FontSize->SetText(QString::fromStdString(platform::NumberText(fontSize)));
    block.FontColor->SetListIndex(color >= 0 && color < static_cast<std::int32_t>(saver::kTextColorCount) ? color : -1);
    // Only a stored 1 ticks a style box.
    for (std::size_t i = 0; i < style.size(); ++i) block.FontStyle[i]->SetValue(style[i] == 1 ? 1 : 0);
    for (std::size_t i = 0; i < lines.size(); ++i) block.Text[i]->setText(QString::fromStdString(lines[i]));
    // Only 0 to 2 select a place; any other value leaves the list with no selection (−1).
    block.Location->SetListIndex(location >= 0 && location < 3 ? location : -1);
    RestyleSample(block);
}

void SelText::RestyleSample(TextBlockControls& block) {
    // This returns while the block has no sample, which the constructor creates only after
    // BuildBlock.
    if (!block.sample) return;
    const std::optional<std::int16_t> size = platform::TextToInteger(block.FontSize->Text().toStdString());
    QFont font = block.sample->font();
    // A typed name the list lacks leaves the sample's previous face in place.
    if (block.FontName->ListIndex() != -1) font = platform::ScreenFont(block.FontName->Text().toStdString(), 12, false, false, false);
    // A size of zero or less, or one that is not a number, keeps the size the font already has.
    if (size && *size > 0) font.setPixelSize(platform::FontPixelSize(*size));
    font.setBold(block.FontStyle[0]->Value() == 1);
    font.setItalic(block.FontStyle[1]->Value() == 1);
    font.setUnderline(block.FontStyle[2]->Value() == 1);
    block.sample->setFont(font);
    // With no colour selected, the sample keeps its last colour.
    if (block.FontColor->ListIndex() != -1) block.sample->SetForeColor(QColor::fromRgb(saver::TextColor(block.FontColor->ListIndex())));
    block.sample->adjustSize();

    // On the thumbnail as the saver prints on the picture; on the preview box without one.
    const QRect thumbnail = Picture1->ThumbnailBox();
    const int width = thumbnail.width();
    const int sampleWidth = platform::PixelsToTwips(block.sample->width());
    // Places are worked out in twips inside the thumbnail. With a thumbnail 2535 wide and a sample
    // 600 wide, the right place is 2535 − 600 − 10 = 1925, the centre is 1267 − 300 = 967 and the
    // left is 10.
    int left = width - sampleWidth - kSampleEdge;
    if (block.Location->ListIndex() == 0) left = width / 2 - sampleWidth / 2;
    if (block.Location->ListIndex() == 1) left = kSampleEdge;
    // The header sits on the thumbnail's top edge with no gap; the footer sits 10 twips above its
    // bottom edge.
    const int top = &block == &Header ? 0 : thumbnail.height() - platform::PixelsToTwips(block.sample->height()) - kSampleEdge;
    // A sample wider or taller than a small thumbnail still shows whole inside the frame.
    const QPoint place(std::clamp(Pixels(thumbnail.left() + left), 0, std::max(0, Picture1->width() - block.sample->width())),
                       std::clamp(Pixels(thumbnail.top() + top), 0, std::max(0, Picture1->height() - block.sample->height())));
    // The std::max inside each clamp keeps the upper bound at zero or more, as std::clamp requires
    // it to be no less than the lower bound; a sample larger than the pane lands at 0.
    block.sample->move(place);
    // Raised above its sibling widgets in the pane.
    block.sample->raise();
}

void SelText::SaveImageText() {
    const auto size = [](const TextBlockControls& block) { return platform::TextToInteger(block.FontSize->Text().toStdString()); };
    // Both sizes are checked before anything is taken or written. The header is checked first; the
    // first size that is not a number gets the focus, and the dialog stays open.
    for (const TextBlockControls* block : {&Header, &Footer}) {
        if (size(*block)) continue;
        platform::ShowMessage("The font size \"" + block->FontSize->Text().toStdString() + "\" is not a number.");
        block->FontSize->setFocus();
        return;
    }
    // The controls are read into the shown group only after both sizes parse.
    TakeShownGroup();
    // Only a group the user edited is written: the other keeps its keys as they stand.
    if (ownEdited_ && !image_.name.empty() && !image_.NameFitsKeysOrSay(KeyUse::Texts)) return;
    // The box's state becomes the stored flag, 1 when ticked.
    const auto flag = static_cast<std::int16_t>(CommonText->Value());
    // The wizard's TextRecord receives the group on screen with that flag, whether or not that
    // group was edited.
    saver::ImageTextRecord& record = context_.wizard.TextRecord;
    record = showsCommon_ ? commonText_ : ownText_;
    record.CommonTextFlag = flag;
    const std::string& windowsDir = context_.wizard.startup.WindowsDir;
    // A group passed as nullptr is not written.
    const bool written = WriteTextGroups(windowsDir, flag, commonEdited_ ? &commonText_ : nullptr,
                                         ownEdited_ ? &ownText_ : nullptr, image_.name, kWizardName);
    // When KeysHeld reports that the writes did not hold, the dialog stays open.
    if (!KeysHeld(written, windowsDir, kWizardName)) return;
    Unload();
}

// Clears the texts on screen; unticking the box then shows the picture's own, as it always does.
void SelText::ClearImageText() {
    for (TextBlockControls* block : {&Header, &Footer}) {
        // Every control is reset: Arial, size 12, the first colour, no styles, empty lines and the
        // first location.
        block->FontName->SetText("Arial");
        block->FontSize->SetText("12");
        block->FontColor->SetListIndex(0);
        for (FormCheckBox* style : block->FontStyle) style->SetValue(0);
        for (platform::FormTextBox* text : block->Text) text->clear();
        block->Location->SetListIndex(0);
        RestyleSample(*block);
    }
    // The cleared controls count as an edit of the shown group unless they already matched it.
    TakeShownGroup();
    // lent_ is dropped before the box is unticked, so unticking does not hand the lent texts back
    // to the picture.
    lent_.reset();
    CommonText->SetValue(0);
}

void ShowTextDialog(PagesContext& context, const PageImage& image) { context.forms.Show<SelText>(context, image); }

}  // namespace wizard
