#pragma once
// The OK and Cancel buttons of the layer's dialogs, named as tests find them: OK is the default
// button and runs confirm; Cancel (as Escape does) rejects the dialog.
#include <functional>

class QDialog;
class QDialogButtonBox;

namespace platform {

QDialogButtonBox* OkCancelButtons(QDialog* dialog, std::function<void()> confirm);

}  // namespace platform
