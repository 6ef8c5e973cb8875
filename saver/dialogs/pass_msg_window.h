#pragma once
// The notice of a wrong saver password, shown modally over the prompt; its OK selects the
// prompt's entry so that the password can be typed again.
#include "platform/forms/form_window.h"
#include "saver/dialogs/dialog_context.h"

namespace platform {
class FormButton;
class FormLabel;
}  // namespace platform

namespace dialogs {

class PassMsg : public platform::FormWindow {
    Q_OBJECT

public:
    explicit PassMsg(DialogContext& context);

    platform::FormLabel* Label1 = nullptr;
    platform::FormButton* Command1 = nullptr;

protected:
    void OnUnload() override;

private:
    void LoadPassMsg();
    void Command1Click();

    DialogContext& context_;
};

}  // namespace dialogs
