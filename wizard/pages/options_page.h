#pragma once
// The default-settings page: the saver's transition effects, speed, display time and image
// order. Next writes them into both settings files and goes on to the texts page; Back and
// Cancel write nothing.
#include "platform/forms/form_window.h"
#include "saverlib/effect_boxes.h"
#include "saverlib/forms/effect_box_controls.h"
#include "wizard/pages/pages_context.h"

#include <array>

namespace platform {
class FormButton;
class FormCheckBox;
class FormFrame;
class FormLabel;
class FormOptionButton;
class FormScrollBar;
}  // namespace platform

namespace wizard {

class Options : public platform::FormWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::Options;
    explicit Options(PagesContext& context);

    platform::FormFrame* Frame6 = nullptr;
    saver::EffectBoxControls* EffectBoxes = nullptr;  // Check2(0) to Check2(19), with ChosenEffectType
    std::array<platform::FormCheckBox*, saver::kEffectBoxCount> Check2{};
    platform::FormCheckBox* HideEffects_CheckBox = nullptr;
    platform::FormFrame* Frame5 = nullptr;
    platform::FormOptionButton* Ord_Alpha_Opt = nullptr;
    platform::FormOptionButton* Ord_Rand_Opt = nullptr;
    platform::FormCheckBox* SkipTitle = nullptr;
    platform::FormFrame* Frame4 = nullptr;
    platform::FormScrollBar* HScroll2 = nullptr;
    platform::FormLabel* Label3 = nullptr;
    platform::FormLabel* Label2 = nullptr;
    std::array<platform::FormFrame*, 1> Frame3{};
    std::array<platform::FormLabel*, 1> DispTime{};
    std::array<platform::FormScrollBar*, 1> HScroll1{};
    std::array<platform::FormLabel*, 1> Label1{};
    platform::FormLabel* Label4 = nullptr;
    platform::FormLabel* Label5 = nullptr;
    platform::FormLabel* Label6 = nullptr;
    platform::FormButton* Command1 = nullptr;
    platform::FormButton* OK_button = nullptr;
    platform::FormButton* Cancel_button = nullptr;

private:
    void LoadSettingsPage();
    void ShowDisplayTime();
    void SelectAlphabeticalOrder();
    void SelectRandomOrder();
    void SaveSettingsPage();
    bool StoreSettingsPage();  // the page's keys into both files; false when one does not hold
    void BackFromSettingsPage();

    PagesContext& context_;
};

}  // namespace wizard
