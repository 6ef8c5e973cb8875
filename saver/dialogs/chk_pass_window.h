#pragma once
// The saver password prompt: the right password ends the show; Cancel, an Alt key on a button or
// 30 s without an answer close it and the show goes on. Modal.
#include "platform/forms/form_window.h"
#include "platform/runtime/form_timer.h"
#include "saver/dialogs/dialog_context.h"

namespace platform {
class FormButton;
class FormLabel;
class FormTextBox;
}  // namespace platform

namespace dialogs {

class ChkPass : public platform::FormWindow {
    Q_OBJECT

public:
    explicit ChkPass(DialogContext& context);

    platform::FormLabel* Label1 = nullptr;
    platform::FormLabel* Label2 = nullptr;
    platform::FormTextBox* Text1 = nullptr;
    platform::FormButton* OkButton = nullptr;
    platform::FormButton* CancelButton = nullptr;
    platform::FormTimer Timer1;

protected:
    void OnUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadChkPass();
    void OkButtonClick();
    void Timer1Timer();

    DialogContext& context_;
};

// Asks for the saver password when the saver is protected; otherwise ends the show at once.
void ShowPasswordCheck(DialogContext& context);

}  // namespace dialogs
