#pragma once
// The saver password prompt.
#include "platform/form_window.h"
#include "saver/dialogs/dialog_context.h"

namespace dialogs {

class ChkPass : public platform::FormWindow {
    Q_OBJECT

public:
    explicit ChkPass(DialogContext& context);

private:
    DialogContext& context_;
};

}  // namespace dialogs
