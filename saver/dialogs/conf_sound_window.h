#pragma once
// The engine's sound chooser.
#include "platform/form_window.h"
#include "saver/dialogs/dialog_context.h"

namespace dialogs {

class ConfSound : public platform::FormWindow {
    Q_OBJECT

public:
    explicit ConfSound(DialogContext& context);

private:
    DialogContext& context_;
};

}  // namespace dialogs
