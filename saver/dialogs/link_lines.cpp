/*
 * Decides which project lines are web links and gives such a label the link colour, underline,
 * keyboard focus and pointer.
 */
#include "saver/dialogs/link_lines.h"

#include "platform/forms/form_label.h"
#include "saverlib/project_record.h"
#include "saverlib/web_address.h"

namespace dialogs {

bool IsLinkLine(const saver::SaverContext& context, const std::string& caption) {
    // Under Win3x no line is ever a link, whatever address it resolves to.
    if (saver::IsWin3x(context.settings)) return false;
    const std::string address = saver::ResolveLink(context.Project, caption);
    return !saver::IsEmptyWebAddress(address);
}

void ShowAsLink(platform::FormLabel* label, LinkPointer pointer) {
    label->SetForeColor(kLinkColor);
    label->SetUnderline(true);
    label->TakeFocusAsLink();
    if (pointer == LinkPointer::Hand) label->SetHandPointer();
    // Standard leaves the label's pointer unchanged; only Hand and UpArrow set one.
    if (pointer == LinkPointer::UpArrow) label->setCursor(Qt::UpArrowCursor);
}

}  // namespace dialogs
