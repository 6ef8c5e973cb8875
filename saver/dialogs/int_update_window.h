#pragma once
// The web-update settings window.
#include "platform/form_window.h"
#include "saver/dialogs/dialog_context.h"

namespace dialogs {

class IntUpdate : public platform::FormWindow {
    Q_OBJECT

public:
    explicit IntUpdate(DialogContext& context);

private:
    DialogContext& context_;
};

}  // namespace dialogs
