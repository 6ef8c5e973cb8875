#include "saverlib/open_url.h"

#include "platform/desktop/shell_open.h"
#include "saverlib/project_record.h"
#include "saverlib/web_address.h"

#include <QString>

namespace saver {

bool IsOpenableAddress(const std::string& address, bool allowMail) {
    const QString text = QString::fromStdString(address);
    const auto startsWith = [&](const char* scheme) { return text.startsWith(QLatin1String(scheme), Qt::CaseInsensitive); };
    return startsWith("http://") || startsWith("https://") || (allowMail && startsWith("mailto:"));
}

void OpenUrl(const SaverContext& context, const std::string& text, int isLinkName) {
    const bool isLink = isLinkName == -1;
    const std::string target = isLink ? ResolveLink(context.Project, text) : text;
    if (IsEmptyWebAddress(target)) return;
    if (QString::fromStdString(context.settings.OsVer).toLower() == QLatin1String("win3x")) return;
    if (!IsOpenableAddress(target, isLink)) return;
    platform::ShellOpen(target, context.settings.HomeDir);
}

}  // namespace saver
