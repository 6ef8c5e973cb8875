#pragma once
// The notice of a wrong saver password.
#include "platform/form_window.h"
#include "saver/dialogs/dialog_context.h"

namespace dialogs {

class PassMsg : public platform::FormWindow {
    Q_OBJECT

public:
    explicit PassMsg(DialogContext& context);

private:
    DialogContext& context_;
};

}  // namespace dialogs
