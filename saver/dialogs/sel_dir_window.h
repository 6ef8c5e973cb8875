#pragma once
// The Create Wallpaper window.
#include "platform/form_window.h"
#include "saver/dialogs/dialog_context.h"

namespace dialogs {

class SelDir : public platform::FormWindow {
    Q_OBJECT

public:
    explicit SelDir(DialogContext& context);

private:
    DialogContext& context_;
};

}  // namespace dialogs
