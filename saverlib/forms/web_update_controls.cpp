/*
 * Helpers shared by the two web-update forms: the address box's default text and its check, the
 * wait bar's inverted minute scale with the longest wait at the top, the grey divider lines, and
 * enabling or disabling several controls at once.
 */
#include "saverlib/forms/web_update_controls.h"

#include "platform/forms/form_label.h"
#include "platform/forms/form_line.h"
#include "platform/forms/form_scroll_bar.h"
#include "platform/forms/message_box.h"
#include "platform/runtime/number_text.h"
#include "saverlib/web_address.h"

namespace saver {

namespace {

const QColor kRuleColor(128, 128, 128);
const char* const kBadAddressMessage =
    "The update address must start with http:// or https:// and hold no blanks or quotes.";

}  // namespace

QString UpdateAddressBoxText(const std::string& stored) {
    return stored.empty() ? QStringLiteral("http://") : QString::fromStdString(stored);
}

bool UpdateAddressAccepted(const std::string& address) {
    // The address goes to the download program as it stands: refuse what could not be one.
    if (IsEmptyWebAddress(address) || IsWebAddress(address)) return true;
    platform::ShowMessage(kBadAddressMessage);
    return false;
}

// For example, with Max 60, Value 1 at the top gives 60 minutes and Value 60 at the bottom gives
// 1.
int UpdateWaitMinutes(const platform::FormScrollBar& bar) { return bar.maximum() - bar.value() + 1; }

void ShowUpdateWait(platform::FormScrollBar& bar, platform::FormLabel& minutes, int wait) {
    // The inverse of UpdateWaitMinutes: 15 minutes on a bar with Max 60 sets Value 46.
    bar.setValue(bar.maximum() - wait + 1);
    minutes.SetCaption(QString::fromStdString(platform::Format(wait, "##")));
}

void FollowUpdateWait(const platform::FormScrollBar& bar, platform::FormLabel& minutes) {
    minutes.SetCaption(QString::fromStdString(platform::Format(UpdateWaitMinutes(bar), "##")));
}

platform::FormLine* UpdateRule(QWidget* parent, const QString& name, int x1, int x2, int top) {
    auto* line = new platform::FormLine(parent, name, kRuleColor, 1);
    line->SetTwips(x1, x2, top);
    return line;
}

void EnableControls(std::initializer_list<QWidget*> controls, bool on) {
    for (QWidget* control : controls) control->setEnabled(on);
}

}  // namespace saver
