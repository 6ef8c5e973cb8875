#pragma once
// The web-update settings window: the update on or off, its address, when it runs and how long the
// show waits for it. Modeless; OK writes the four settings, Cancel writes nothing.
#include "platform/forms/form_window.h"
#include "saver/dialogs/dialog_context.h"

#include <array>

namespace platform {
class FormButton;
class FormCheckBox;
class FormLabel;
class FormLine;
class FormOptionButton;
class FormScrollBar;
class FormTextBox;
}  // namespace platform

namespace dialogs {

class IntUpdate : public platform::FormWindow {
    Q_OBJECT

public:
    explicit IntUpdate(DialogContext& context);

    platform::FormLabel* Label5 = nullptr;
    platform::FormCheckBox* Check1 = nullptr;
    platform::FormLabel* Label1 = nullptr;
    platform::FormTextBox* Text1 = nullptr;
    platform::FormLine* Line1 = nullptr;
    platform::FormLabel* Label2 = nullptr;
    platform::FormOptionButton* Option1 = nullptr;
    platform::FormOptionButton* Option3 = nullptr;
    platform::FormOptionButton* Option2 = nullptr;
    platform::FormLine* Line2 = nullptr;
    platform::FormLabel* Label6 = nullptr;
    platform::FormLabel* Label3 = nullptr;
    std::array<platform::FormLabel*, 1> ExpPeriod{};
    platform::FormScrollBar* VScroll1 = nullptr;
    platform::FormLabel* Label4 = nullptr;
    platform::FormButton* Command1 = nullptr;
    platform::FormButton* Command2 = nullptr;
    platform::FormButton* Command3 = nullptr;

private:
    void LoadWebUpdateSettings();
    void EnableUpdateControls();
    void ShowUpdateWait();
    void SaveWebUpdateSettings();
    void UpdateImagesNow();

    DialogContext& context_;
};

}  // namespace dialogs
