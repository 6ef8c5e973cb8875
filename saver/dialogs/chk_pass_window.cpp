/*
 * Builds the modal password prompt and drives its endings. OkButtonClick checks the text with
 * IsSaverPassword: a wrong password shows the message, the right one sets QuitFlag to -1 and
 * closes. Cancel, an Alt key on either button or Timer1's 30 s close the prompt without that.
 * LoadChkPass shows the pointer and starts the timer, and OnUnload stops the timer and hides the
 * pointer, so every close path restores both. ShowPasswordCheck is the entry point: it ends the
 * show at once when protection is off, and raises a prompt that is already visible instead of
 * opening a second.
 */
#include "saver/dialogs/chk_pass_window.h"

#include "platform/desktop/pointer_display.h"
#include "platform/desktop/saver_running.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "saver/dialogs/int_upd_status_window.h"
#include "saver/dialogs/pass_msg_window.h"
#include "saver/dialogs/saver_password_check.h"

#include <QKeyEvent>

namespace dialogs {

namespace {

using namespace std::chrono_literals;
using platform::kButtonHeight;
using platform::kButtonWidth;

constexpr int kWidth = 5400;
constexpr int kHeight = 2340;
constexpr int kButtonTop = 1620;
constexpr auto kAnswerTime = 30000ms;

// The show window stays topmost unless asked otherwise; without that the prompt would open
// behind it. Changing the flag hides a window, so a shown one is shown again as it was.
// A locked show keeps it: the window stays over it as the show's own.
void TakeTopmostFrom(QWidget* window) {
    if (!window || !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) || platform::ScreenSaverRunning(window)) return;
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (visible) window->setVisible(true);
}

bool IsAltKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Matches the Alt key itself or any key pressed while Alt is held.
    return key->key() == Qt::Key_Alt || key->modifiers().testFlag(Qt::AltModifier);
}

}  // namespace

ChkPass::ChkPass(DialogContext& context)
    : FormWindow("ChkPass", " Password Protection", kWidth, kHeight), Timer1(context.scheduler), context_(context) {
    setModal(true);

    Label1 = new platform::FormLabel(this, "Label1", 0, 0);
    Label1->SetCaption("This Screen Saver is password protected. Please enter your password to continue.");
    Label1->setWordWrap(true);
    platform::PlaceInTwips(Label1, 240, 180, kWidth - 480, 450);

    Label2 = new platform::FormLabel(this, "Label2", 240, 915);
    Label2->SetCaption("Enter Password :");
    Text1 = new platform::FormTextBox(this, "Text1", 1680, 855, kWidth - 1920, 315);
    Text1->SetPasswordChar('*');

    // Centres both buttons with a 210-twip gap between them: (5400 - 2 * kButtonWidth - 210) / 2.
    constexpr int buttonsLeft = (kWidth - 2 * kButtonWidth - 210) / 2;
    OkButton = new platform::FormButton(this, "OkButton", "&OK", buttonsLeft, kButtonTop, kButtonWidth, kButtonHeight);
    SetDefaultButton(OkButton);
    CancelButton = new platform::FormButton(this, "CancelButton", "&Cancel", buttonsLeft + kButtonWidth + 210, kButtonTop,
                                            kButtonWidth, kButtonHeight);
    connect(OkButton, &QPushButton::clicked, this, &ChkPass::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &ChkPass::Unload);
    OkButton->installEventFilter(this);
    CancelButton->installEventFilter(this);

    Timer1.SetInterval(kAnswerTime);
    Timer1.SetStepHandler([this] { Timer1Timer(); });

    LoadChkPass();
}

void ChkPass::LoadChkPass() {
    // While UpdateRunning is -1 the show window is left topmost; any other value lets the prompt
    // come above it.
    if (context_.UpdateRunning != -1) TakeTopmostFrom(context_.showWindow);
    platform::ShowCursor(true);
    // The opener shows the window; the focus goes to Text1 then.
    Text1->setFocus();
    Timer1.SetEnabled(true);
}

void ChkPass::OnUnload() {
    Timer1.SetEnabled(false);
    platform::ShowCursor(false);
}

bool ChkPass::eventFilter(QObject* watched, QEvent* event) {
    // Unloaded() stops a key that arrives after closing from running the pointer hide and Unload
    // again.
    if ((watched == OkButton || watched == CancelButton) && !Unloaded() && IsAltKey(event)) {
        // Hidden here and once more by the Unload, as the prompt has always done.
        platform::ShowCursor(false);
        Unload();
        // Returning true swallows the key, so the button does not act on it.
        return true;
    }
    return FormWindow::eventFilter(watched, event);
}

void ChkPass::OkButtonClick() {
    // A wrong password leaves the prompt open and its timer still counting; only the message
    // shows.
    if (!IsSaverPassword(context_.saver.user, Text1->text())) {
        context_.state.passMsg.Show(context_);
        return;
    }
    context_.state.intUpdStatus.Unload();
    // -1 is the quit value that ShowPasswordCheck also tests, so the show ends once this prompt
    // closes.
    context_.saver.QuitFlag = -1;
    Unload();
}

void ChkPass::Timer1Timer() {
    // Disabled first, so the timer cannot fire again while both windows unload.
    Timer1.SetEnabled(false);
    context_.state.passMsg.Unload();
    Unload();
}

void ShowPasswordCheck(DialogContext& context) {
    // Unprotected (PasswordProtect other than 1) or already quitting: QuitFlag is set without
    // asking.
    if (context.saver.user.PasswordProtect != 1 || context.saver.QuitFlag == -1) {
        context.saver.QuitFlag = -1;
        return;
    }
    if (ChkPass* prompt = context.state.chkPass.Get(); prompt && prompt->isVisible()) {
        prompt->raise();
        prompt->activateWindow();
        return;
    }
    context.state.chkPass.Show(context);
}

}  // namespace dialogs
