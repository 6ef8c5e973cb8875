/*
 * Declares the settings window as a platform form whose controls are public pointers. Each pointer
 * stays null until the window builds it. Private Build methods each make one group of controls.
 * The Load, Show and Save methods move settings between the shared DialogContext and those
 * controls. One OptionsVariant value and one OptionsLayout, both given or chosen at construction,
 * decide which of the three forms is built.
 */
#pragma once
// The settings dialog in its three variants: Options, OptionsNoEffects and CustomOptions. The
// scroll bars and order buttons change the settings at once; only OK writes them.
#include "platform/forms/form_window.h"
#include "saver/dialogs/dialog_context.h"
#include "saverlib/effect_boxes.h"

#include <array>

namespace platform {
class FormButton;
class FormCheckBox;
class FormFrame;
class FormLabel;
class FormOptionButton;
class FormScrollBar;
}  // namespace platform

namespace saver {
class EffectBoxControls;
}  // namespace saver

namespace dialogs {

// The three forms of the one window, fixed when it is constructed.
enum class OptionsVariant { Options, OptionsNoEffects, CustomOptions };

// Only declared here; the window keeps a const reference to one layout for its whole life.
struct OptionsLayout;

class Options : public platform::FormWindow {
    Q_OBJECT

public:
    // The context is held by reference, so it must outlive the window.
    Options(DialogContext& context, OptionsVariant variant);

    platform::FormFrame* Frame6 = nullptr;
    saver::EffectBoxControls* EffectBoxes = nullptr;  // Check2 and the window's ChosenEffectType
    // One check box per effect box, kEffectBoxCount entries, each null until the effect boxes are
    // built.
    std::array<platform::FormCheckBox*, saver::kEffectBoxCount> Check2{};

    platform::FormFrame* Frame1 = nullptr;
    platform::FormFrame* Frame7 = nullptr;
    platform::FormFrame* Frame8 = nullptr;
    platform::FormLabel* Label13 = nullptr;
    platform::FormLabel* DispTime_0 = nullptr;
    platform::FormScrollBar* HScroll1_0 = nullptr;
    platform::FormLabel* Label1_0 = nullptr;
    platform::FormLabel* Label14 = nullptr;
    platform::FormScrollBar* HScroll2 = nullptr;
    platform::FormLabel* Label3 = nullptr;
    platform::FormLabel* Label2 = nullptr;
    platform::FormLabel* Label15 = nullptr;
    platform::FormOptionButton* Ord_Alpha_Opt = nullptr;
    platform::FormOptionButton* Ord_Rand_Opt = nullptr;

    platform::FormCheckBox* EnlargeImageCheck = nullptr;
    platform::FormCheckBox* Check3 = nullptr;

    platform::FormButton* OK_button = nullptr;
    platform::FormButton* Cancel_button = nullptr;
    platform::FormButton* Command4 = nullptr;
    platform::FormButton* Command3 = nullptr;
    platform::FormButton* Command6 = nullptr;

    // Label5 to Label9: the project's Settings lines.
    std::array<platform::FormLabel*, saver::kSettingsCaptionCount> SettingsLines{};
    // A plain widget, not a form control, so it has none of the form controls' caption or value
    // calls.
    QWidget* Picture1 = nullptr;

    platform::FormFrame* Frame2 = nullptr;
    platform::FormCheckBox* SetProt = nullptr;
    platform::FormButton* SetPass = nullptr;

    platform::FormLabel* Label4 = nullptr;
    platform::FormLabel* Label12 = nullptr;

protected:
    void OnUnload() override;  // MarkSettingsClosed

private:
    void BuildEffectBoxes(QWidget* host);
    void BuildDisplayFrame(QWidget* host);
    void BuildButtons(QWidget* host);
    void BuildSettingsLines();
    void BuildPasswordFrame();
    void BuildMakerLines(QWidget* host);

    void LoadSettingsDialog();
    void ShowSettingsTexts();
    void ShowMakerLines();
    void SaveSettingsDialog();

    void ShowDisplayTime();

    // Shared with the other dialogs; the settings read and written here live in it, not in the
    // window.
    DialogContext& context_;
    // A reference, so the layout it points to must live at least as long as the window.
    const OptionsLayout& layout_;
};

}  // namespace dialogs
