/*
 * Builds and runs the Set Password window: three rows of a label and a masked box, plus OK and
 * Cancel. On load, the current-password row is enabled only when a saver password is stored. OK
 * checks, in order, the current password, that both new entries match, and their length. Only then
 * does it hash and write the new password. Each failed check shows a message, clears the boxes
 * concerned and puts the focus back.
 */
#include "saver/dialogs/set_passwd_window.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/message_box.h"
#include "saver/dialogs/saver_password_check.h"
#include "saverlib/user_record.h"

namespace dialogs {

namespace {

using platform::kButtonHeight;
using platform::kButtonWidth;

constexpr int kWidth = 4800;
constexpr int kHeight = 2640;
constexpr int kLabelLeft = 240;
constexpr int kBoxLeft = 1920;
// 4800 - 1920 - 240 = 2640, leaving a right margin of 240, equal to the labels' left.
constexpr int kBoxWidth = kWidth - kBoxLeft - 240;
constexpr int kBoxHeight = 315;
constexpr int kRowHeight = 480;
constexpr int kFirstRowTop = 240;
constexpr int kLabelDrop = 60;  // a label's text sits level with its box's text
constexpr int kButtonTop = 1860;
constexpr qsizetype kShortestPassword = 3;
constexpr qsizetype kLongestPassword = 8;

// Rows start at 240, 720 and 1200.
int RowTop(int row) { return kFirstRowTop + row * kRowHeight; }

}  // namespace

SetPasswd::SetPasswd(DialogContext& context) : FormWindow("SetPasswd", "Set Password ", kWidth, kHeight), context_(context) {
    const auto addRow = [this](int row, const QString& label, const QString& caption, platform::FormLabel*& labelControl,
                               platform::FormTextBox*& box) {
        labelControl = new platform::FormLabel(this, label, kLabelLeft, RowTop(row) + kLabelDrop);
        labelControl->SetCaption(caption);
        // Boxes are named Text1 to Text3 from row + 1.
        box = new platform::FormTextBox(this, QString("Text%1").arg(row + 1), kBoxLeft, RowTop(row), kBoxWidth, kBoxHeight);
        box->SetPasswordChar('*');
    };
    addRow(0, "Label1", "Current Password : ", Label1, Text1);
    addRow(1, "Label2", "New Password :", Label2, Text2);
    addRow(2, "Label3", "Verification :", Label3, Text3);
    Label1->setEnabled(false);
    // Disabled while building; LoadSetPasswd re-enables the row when a password is stored.
    Text1->setEnabled(false);

    // The pair with its 210 gap is centred: both buttons plus the gap are subtracted from the
    // width and the rest is halved.
    constexpr int buttonsLeft = (kWidth - 2 * kButtonWidth - 210) / 2;
    OKBUTN = new platform::FormButton(this, "OKBUTN", "&OK", buttonsLeft, kButtonTop, kButtonWidth, kButtonHeight);
    SetDefaultButton(OKBUTN);
    CANCBUTN = new platform::FormButton(this, "CANCBUTN", "&Cancel", buttonsLeft + kButtonWidth + 210, kButtonTop, kButtonWidth,
                                        kButtonHeight);
    connect(OKBUTN, &QPushButton::clicked, this, &SetPasswd::OkbutnClick);
    connect(CANCBUTN, &QPushButton::clicked, this, &SetPasswd::Unload);

    LoadSetPasswd();
}

void SetPasswd::LoadSetPasswd() {
    platform::CentreOnScreen(this);
    const bool hasPassword = !context_.saver.user.SaverPassword.empty();
    Label1->setEnabled(hasPassword);
    Text1->setEnabled(hasPassword);
}

void SetPasswd::OkbutnClick() {
    // A disabled box is skipped, so with no stored password no current entry is asked for.
    if (Text1->isEnabled() && !IsSaverPassword(context_.saver.user, Text1->text())) {
        platform::ShowMessage("Your Entry does not match the current Password");
        Text1->clear();
        Text2->clear();
        Text3->clear();
        Text1->setFocus();
        return;
    }
    // Checked before the length, so mismatched entries report a verification failure even when too
    // short.
    if (Text2->text() != Text3->text()) return RetryNewPassword("Failed Password Verification");
    const qsizetype length = Text2->text().size();
    // Counts QString units, inclusive of 3 and 8: "abc" passes, while nine characters fail.
    if (length < kShortestPassword || length > kLongestPassword)
        return RetryNewPassword("Password length must be between 3 and 8 characters");
    if (!StoreNewPassword()) {
        platform::ShowMessage("Error while writing user record");
        // The window stays open with the entries kept, so OK can be tried again.
        return;
    }
    Unload();
}

void SetPasswd::RetryNewPassword(const std::string& message) {
    platform::ShowMessage(message);
    Text2->clear();
    Text3->clear();
    Text2->setFocus();
}

bool SetPasswd::StoreNewPassword() {
    // Works on a copy, which replaces the shared record only after both the hash and the write
    // succeed.
    saver::UserRecordState changed = context_.saver.user;
    if (!saver::SetSaverPassword(changed, Text2->text().toStdString()) ||
        !saver::WriteUserRecord(changed, context_.saver.settings))
        return false;
    context_.saver.user = std::move(changed);
    return true;
}

}  // namespace dialogs
