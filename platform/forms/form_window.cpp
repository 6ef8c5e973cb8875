/*
 * Builds forms as dialogs whose client size is fixed from twips. Unload and the close box both
 * reach closeEvent, which runs OnUnload once and marks the form unloaded, after which the form
 * deletes itself. Escape reaches reject, which clicks the cancel button while there is one and the
 * form is loaded, and otherwise closes. Showing parts clashing access keys and focuses the first
 * tab stop.
 */
#include "platform/forms/form_window.h"

#include "platform/forms/access_keys.h"
#include "platform/forms/tab_order.h"
#include "platform/forms/twips.h"

#include <QCloseEvent>
#include <QFont>
#include <QPushButton>

namespace platform {

QFont FormFont(double points, bool bold) {
    QFont font("Liberation Sans");
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

namespace {

Qt::WindowFlags FlagsOf(FormWindow::Border border) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (border == FormWindow::Border::Sizable) flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

}  // namespace

FormWindow::FormWindow(const QString& name, const QString& caption, int widthTwips, int heightTwips, Border border)
    : widthTwips_(widthTwips), heightTwips_(heightTwips) {
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(FlagsOf(border));
    // Once deleted, the form's QPointer in FormInstance becomes null.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(FormFont());
    SetHeightTwips(heightTwips);
    if (border == Border::Sizable) setSizeGripEnabled(true);
}

void FormWindow::SetHeightTwips(int heightTwips) { SetSizeTwips(widthTwips_, heightTwips); }

void FormWindow::SetSizeTwips(int widthTwips, int heightTwips) {
    widthTwips_ = widthTwips;
    heightTwips_ = heightTwips;
    // The forms were laid out with these sizes as their client area; the frame comes on top.
    setFixedSize(TwipsToPixels(widthTwips_), TwipsToPixels(heightTwips_));
}

void FormWindow::Unload() {
    if (unloaded_) return;
    close();
}

void FormWindow::SetDefaultButton(QPushButton* button) { button->setDefault(true); }

void FormWindow::SetCancelButton(QPushButton* button) { cancelButton_ = button; }

void FormWindow::SetHourglass(bool on) {
    if (on)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void FormWindow::closeEvent(QCloseEvent* event) {
    if (!unloaded_) {
        // Set before OnUnload, so an Unload called from inside it returns at once.
        unloaded_ = true;
        OnUnload();
    }
    // Not the dialog's own: that would reject, and a closing form is unloaded, not rejected.
    QWidget::closeEvent(event);
}

void FormWindow::showEvent(QShowEvent* event) {
    ResolveAccessKeyClashes(this, reservedAccessKeys_);
    // The first stop by position, unless the form chose its focus itself.
    if (!focusWidget() || focusWidget() == this) {
        const std::vector<QWidget*> stops = TabStops(this);
        // The tab reason makes a line edit select its text, as when tabbed into.
        if (!stops.empty()) stops.front()->setFocus(Qt::TabFocusReason);
    }
    QDialog::showEvent(event);
}

bool FormWindow::focusNextPrevChild(bool next) { return MoveFocusByTab(this, next); }

void FormWindow::reject() {
    // Once unloaded, Escape only closes, and the cancel button's handler does not run again.
    if (cancelButton_ && !unloaded_)
        cancelButton_->click();
    else
        close();
}

}  // namespace platform
