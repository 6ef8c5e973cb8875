#pragma once
// The "Connecting to website" notice.
#include "platform/form_window.h"
#include "saver/dialogs/dialog_context.h"

namespace dialogs {

class WebConn : public platform::FormWindow {
    Q_OBJECT

public:
    explicit WebConn(DialogContext& context);

private:
    DialogContext& context_;
};

}  // namespace dialogs
