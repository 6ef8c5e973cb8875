#pragma once
// The settings dialog in its three variants: Options, OptionsNoEffects and CustomOptions.
#include "platform/form_window.h"
#include "saver/dialogs/dialog_context.h"

namespace dialogs {

class Options : public platform::FormWindow {
    Q_OBJECT

public:
    explicit Options(DialogContext& context);

private:
    DialogContext& context_;
};

}  // namespace dialogs
