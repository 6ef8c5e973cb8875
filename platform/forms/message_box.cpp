#include "platform/forms/message_box.h"

#include "platform/desktop/saver_running.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace platform {

namespace {

MessageResponder responder;  // the test seam of this facility

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok: return QMessageBox::Ok;
        case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
        case MessageButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        case MessageButtons::YesNoToAll:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll | QMessageBox::NoToAll;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None: return QMessageBox::NoIcon;
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// What Escape or closing the box answers: Cancel where the box has one, else No, Abort, or its one button.
QMessageBox::StandardButton EscapeButtonOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok: return QMessageBox::Ok;
        case MessageButtons::YesNo:
        case MessageButtons::YesNoToAll: return QMessageBox::No;
        case MessageButtons::AbortRetryIgnore: return QMessageBox::Abort;
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel:
        case MessageButtons::RetryCancel: return QMessageBox::Cancel;
    }
    return QMessageBox::Cancel;
}

MessageResult ResultOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok: return MessageResult::Ok;
        case QMessageBox::Yes: return MessageResult::Yes;
        case QMessageBox::No: return MessageResult::No;
        case QMessageBox::Retry: return MessageResult::Retry;
        case QMessageBox::Abort: return MessageResult::Abort;
        case QMessageBox::Ignore: return MessageResult::Ignore;
        case QMessageBox::YesToAll: return MessageResult::YesToAll;
        case QMessageBox::NoToAll: return MessageResult::NoToAll;
        default: return MessageResult::Cancel;
    }
}

// The window a box belongs over: the active one, else the program's window on screen that stays
// over the others (a show, when nothing is active at its start), else any of its windows on screen.
QWidget* OwnerOfBox() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    QWidget* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return window;
        if (!shown) shown = window;
    }
    return shown;
}

}  // namespace

MessageResult ShowMessage(const std::string& text, MessageButtons buttons, MessageIcon icon, const std::string& title) {
    MessageRequest request{text, title, buttons, icon};
    // The display name falls back to the application name when none was set.
    if (request.title.empty()) request.title = QGuiApplication::applicationDisplayName().toStdString();
    if (responder) return responder(request);

    QWidget* owner = OwnerOfBox();
    QMessageBox box(IconOf(icon), QString::fromStdString(request.title), QString::fromStdString(text), ButtonsOf(buttons), owner);
    // Over a window that stays on top the box must too, or it opens out of sight and takes the keys.
    if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.setTextFormat(Qt::PlainText);
    const ScreenSaverInputLoan loan(owner, &box);
    QTimer::singleShot(0, &box, [&box] { box.activateWindow(); });
    box.setEscapeButton(EscapeButtonOf(buttons));
    if (buttons == MessageButtons::YesNoToAll) box.setDefaultButton(QMessageBox::No);
    box.exec();
    // A box that ends without a click (closed by the window manager) answers as Escape does.
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    return ResultOf(clicked == QMessageBox::NoButton ? EscapeButtonOf(buttons) : clicked);
}

void SetMessageResponder(MessageResponder answer) { responder = std::move(answer); }

}  // namespace platform
