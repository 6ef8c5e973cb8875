#pragma once
// The web-update run window: starts the download program and waits for it.
#include "platform/form_window.h"
#include "saver/dialogs/dialog_context.h"

namespace dialogs {

class IntUpdStatus : public platform::FormWindow {
    Q_OBJECT

public:
    explicit IntUpdStatus(DialogContext& context);

private:
    DialogContext& context_;
};

}  // namespace dialogs
