/*
 * Decides whether a text leads to an address the shell may open, and opens it with HomeDir as the
 * starting folder.
 */
#include "saverlib/open_url.h"

#include "platform/desktop/shell_open.h"
#include "platform/runtime/ascii_case.h"
#include "saverlib/project_record.h"
#include "saverlib/web_address.h"

namespace saver {

bool IsOpenableAddress(const std::string& address, bool allowMail) {
    const auto startsWith = [&](const char* scheme) { return platform::StartsWithIgnoringAsciiCase(address, scheme); };
    return startsWith("http://") || startsWith("https://") || (allowMail && startsWith("mailto:"));
}

void OpenUrl(const SaverContext& context, const std::string& text, int isLinkName) {
    // Only -1 marks a link. Mailto is allowed only for links, so plain text beginning "mailto:" is
    // ignored.
    const bool isLink = isLinkName == -1;
    const std::string target = isLink ? ResolveLink(context.Project, text) : text;
    if (IsEmptyWebAddress(target)) return;
    if (IsWin3x(context.settings)) return;
    if (!IsOpenableAddress(target, isLink)) return;
    platform::ShellOpen(target, context.settings.HomeDir);
}

}  // namespace saver
