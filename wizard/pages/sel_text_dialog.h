#pragma once
// The header and footer text dialog: up to three header and three footer lines of the picture it
// opened with (or of all pictures), with their fonts, sizes, styles, colours and places, and a
// thumbnail of the picture with "Header" and "Footer" samples styled and placed as chosen. OK
// stores the record in the wizard settings; the build carries it into the saver's file.
#include "platform/forms/form_window.h"
#include "wizard/pages/page_image.h"
#include "wizard/pages/pages_context.h"
#include "saverlib/sound_state.h"

#include <array>
#include <optional>

namespace platform {
class FormButton;
class FormCheckBox;
class FormComboBox;
class FormFrame;
class FormLabel;
class FormTextBox;
}  // namespace platform

namespace saver {
class PreviewPane;
}  // namespace saver

namespace wizard {

class SelText : public platform::FormWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::SelText;
    SelText(PagesContext& context, PageImage image);

    // One block's controls: the header's (H...) or the footer's (F...).
    struct TextBlockControls {
        platform::FormFrame* frame = nullptr;
        std::array<platform::FormTextBox*, 3> Text{};
        platform::FormComboBox* FontName = nullptr;
        platform::FormComboBox* FontSize = nullptr;
        platform::FormComboBox* FontColor = nullptr;
        platform::FormComboBox* Location = nullptr;
        std::array<platform::FormCheckBox*, 3> FontStyle{};
        platform::FormLabel* sample = nullptr;  // Label7 or Label11
    };

    TextBlockControls Header;  // HText, HFontName, HFontSize, HFontColor, HLocation, HFontStyle, Label7
    TextBlockControls Footer;  // FText, FFontName, FFontSize, FFontColor, FLocation, FFontStyle, Label11
    saver::PreviewPane* Picture1 = nullptr;
    platform::FormLabel* Label1 = nullptr;
    platform::FormLabel* Label13 = nullptr;
    platform::FormCheckBox* CommonText = nullptr;
    platform::FormButton* Command1 = nullptr;
    platform::FormButton* Command2 = nullptr;
    platform::FormButton* Command3 = nullptr;

private:
    void BuildBlock(TextBlockControls& block, const QString& prefix, const QString& caption, int top, bool sortedFonts);
    void LoadImageTextDialog();
    void LoadBlock(TextBlockControls& block, const std::array<std::string, 3>& lines, const std::string& fontName,
                   std::int16_t fontSize, const std::array<std::int16_t, 3>& style, std::int32_t color, std::int16_t location);
    void ShowGroup();
    void TakeShownGroup();
    void TakeShownRecord(saver::ImageTextRecord& record) const;
    void SwitchTextGroup();
    void RestyleSample(TextBlockControls& block);
    void SaveImageText();
    void ClearImageText();

    PagesContext& context_;
    const PageImage image_;
    // The picture's own texts and those of every picture; the box says which one the controls show.
    saver::ImageTextRecord ownText_, commonText_;
    saver::ImageTextRecord ownStored_;      // the picture's own as read
    saver::ImageTextRecord shownAsLoaded_;  // the controls right after they showed their group
    bool ownEdited_ = false, commonEdited_ = false;
    bool showsCommon_ = false;
    // The picture's own edits while they serve as the first common texts, and the common group
    // they replaced.
    struct LentText {
        saver::ImageTextRecord own, common;
        bool commonEdited;
    };
    std::optional<LentText> lent_;
};

// Opens the dialog for the file selected on the page now.
void ShowTextDialog(PagesContext& context, const PageImage& image);

}  // namespace wizard
