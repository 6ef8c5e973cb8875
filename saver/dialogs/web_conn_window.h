#pragma once
// The "Connecting to website" notice: centred, it closes itself 2000 ms after it loads.
#include "platform/forms/form_window.h"
#include "platform/runtime/form_timer.h"
#include "saver/dialogs/dialog_context.h"

namespace platform {
class FormLabel;
}  // namespace platform

namespace dialogs {

class WebConn : public platform::FormWindow {
    Q_OBJECT

public:
    explicit WebConn(DialogContext& context);

    platform::FormLabel* Label1 = nullptr;
    platform::FormTimer Timer1;

private:
    void LoadWebConn();
    void Timer1Timer();
};

}  // namespace dialogs
