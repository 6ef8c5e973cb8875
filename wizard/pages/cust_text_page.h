#pragma once
// The texts page: the saver's name and the ten lines of its About window, which of them its
// Settings window shows and which are links.
#include "platform/forms/form_window.h"
#include "wizard/pages/pages_context.h"

#include <array>

namespace platform {
class FormButton;
class FormCheckBox;
class FormLabel;
class FormTextBox;
}  // namespace platform

namespace wizard {

inline constexpr std::size_t kTextLineCount = 10;

class CustText : public platform::FormWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::CustText;
    explicit CustText(PagesContext& context);

    platform::FormLabel* Label1 = nullptr;
    platform::FormTextBox* Text1 = nullptr;
    platform::FormLabel* Label2 = nullptr;
    platform::FormLabel* Label5 = nullptr;
    platform::FormLabel* Label3 = nullptr;
    platform::FormLabel* Label8 = nullptr;
    std::array<platform::FormCheckBox*, kTextLineCount> Check1{};
    std::array<platform::FormTextBox*, kTextLineCount> Text2{};
    std::array<platform::FormCheckBox*, kTextLineCount> Check2{};
    platform::FormLabel* Label6 = nullptr;
    platform::FormButton* Command2 = nullptr;
    platform::FormButton* Command1 = nullptr;
    platform::FormButton* Cancel_butn = nullptr;

private:
    void LoadSaverTexts();
    void SaveSaverTexts();
    bool StoreSaverTexts();  // into the record and its file; false after a message
    void BackFromTextsPage();

    PagesContext& context_;
};

}  // namespace wizard
