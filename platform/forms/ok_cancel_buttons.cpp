/*
 * Makes a button box owned by dialog with named OK and Cancel buttons. Accepted runs confirm with
 * dialog as context, so confirm alone decides whether to accept, and the connection ends with the
 * dialog.
 */
#include "platform/forms/ok_cancel_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace platform {

QDialogButtonBox* OkCancelButtons(QDialog* dialog, std::function<void()> confirm) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OK_button");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("Cancel_button");
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, std::move(confirm));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace platform
