#pragma once
// The window that sets the saver password.
#include "platform/form_window.h"
#include "saver/dialogs/dialog_context.h"

namespace dialogs {

class SetPasswd : public platform::FormWindow {
    Q_OBJECT

public:
    explicit SetPasswd(DialogContext& context);

private:
    DialogContext& context_;
};

}  // namespace dialogs
