/*
 * Builds the wrong-password notice: a centred bold caption and an OK button that is the default,
 * so Enter closes it. The pointer is shown when the notice loads and hidden again when it unloads.
 * OK selects the text of the open ChkPass prompt, when there is one, before unloading.
 */
#include "saver/dialogs/pass_msg_window.h"

#include "platform/desktop/pointer_display.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "saver/dialogs/chk_pass_window.h"

namespace dialogs {

namespace {

using platform::kButtonHeight;
using platform::kButtonWidth;

constexpr int kWidth = 3600;
constexpr int kHeight = 1620;

}  // namespace

PassMsg::PassMsg(DialogContext& context) : FormWindow("PassMsg", "Password Check", kWidth, kHeight), context_(context) {
    // Modal, so the prompt underneath cannot take input until this notice is closed.
    setModal(true);

    Label1 = new platform::FormLabel(this, "Label1", 0, 0);
    Label1->setFont(platform::FormFont(12, true));
    Label1->SetCaption("Incorrect Password");
    Label1->setAlignment(Qt::AlignCenter);
    platform::PlaceInTwips(Label1, 0, 300, kWidth, 420);

    Command1 = new platform::FormButton(this, "Command1", "OK", (kWidth - kButtonWidth) / 2, 990, kButtonWidth, kButtonHeight);
    SetDefaultButton(Command1);
    connect(Command1, &QPushButton::clicked, this, &PassMsg::Command1Click);

    LoadPassMsg();
}

void PassMsg::LoadPassMsg() {
    platform::CentreOnScreen(this);
    platform::ShowCursor(true);
}

void PassMsg::OnUnload() { platform::ShowCursor(false); }

void PassMsg::Command1Click() {
    // Get() yields null when no prompt is open; then OK only closes the notice.
    if (ChkPass* prompt = context_.state.chkPass.Get()) prompt->Text1->SelectAllText();
    Unload();
}

}  // namespace dialogs
