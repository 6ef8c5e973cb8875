#pragma once
// The window that sets the saver password: the current one first when there is one, then the new
// one twice. An accepted password is stored as a hash in the user record.
#include "platform/forms/form_window.h"
#include "saver/dialogs/dialog_context.h"

namespace platform {
class FormButton;
class FormLabel;
class FormTextBox;
}  // namespace platform

namespace dialogs {

class SetPasswd : public platform::FormWindow {
    Q_OBJECT

public:
    explicit SetPasswd(DialogContext& context);

    platform::FormLabel* Label1 = nullptr;
    platform::FormTextBox* Text1 = nullptr;
    platform::FormLabel* Label2 = nullptr;
    platform::FormTextBox* Text2 = nullptr;
    platform::FormLabel* Label3 = nullptr;
    platform::FormTextBox* Text3 = nullptr;
    platform::FormButton* OKBUTN = nullptr;
    platform::FormButton* CANCBUTN = nullptr;

private:
    void LoadSetPasswd();
    void OkbutnClick();
    // Clears the new password and its verification and puts the focus back on the new one.
    void RetryNewPassword(const std::string& message);
    // False (and the record as it was) when the hash could not be made or the file not written.
    bool StoreNewPassword();

    DialogContext& context_;
};

}  // namespace dialogs
