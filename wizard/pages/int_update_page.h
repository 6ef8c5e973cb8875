#pragma once
// The internet-update page: whether and how the saver refreshes its images from the web before
// each show. Next writes the six update keys into both settings files; Back and Cancel write
// nothing.
#include "platform/forms/form_window.h"
#include "wizard/pages/pages_context.h"

#include <array>

namespace platform {
class FormButton;
class FormCheckBox;
class FormFrame;
class FormLabel;
class FormLine;
class FormOptionButton;
class FormScrollBar;
class FormTextBox;
}  // namespace platform

namespace wizard {

class IntUpdate : public platform::FormWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::IntUpdate;
    explicit IntUpdate(PagesContext& context);

    platform::FormFrame* Frame1 = nullptr;
    platform::FormLabel* Label3 = nullptr;
    platform::FormCheckBox* Check1 = nullptr;
    platform::FormLabel* Label1 = nullptr;
    platform::FormTextBox* Text1 = nullptr;
    platform::FormCheckBox* Check2 = nullptr;
    platform::FormLine* Line1 = nullptr;
    platform::FormLabel* Label2 = nullptr;
    platform::FormOptionButton* Option1 = nullptr;
    platform::FormOptionButton* Option2 = nullptr;
    platform::FormLine* Line2 = nullptr;
    platform::FormLabel* Label6 = nullptr;
    platform::FormLabel* Label5 = nullptr;
    std::array<platform::FormLabel*, 1> ExpPeriod{};
    platform::FormScrollBar* VScroll1 = nullptr;
    platform::FormLabel* Label4 = nullptr;
    platform::FormButton* Command4 = nullptr;
    platform::FormButton* Command1 = nullptr;
    platform::FormButton* Command2 = nullptr;

private:
    void LoadUpdatePage();
    void EnableUpdateControls();
    void ShowUpdateWait();
    void SaveUpdatePage();
    bool StoreUpdatePage();  // the page's keys into both files; false when one does not hold
    void BackFromUpdatePage();

    PagesContext& context_;
};

}  // namespace wizard
