/*
 * Decides whether an address may be given to the web update, and whether the update can run at
 * all.
 */
#include "saver/dialogs/web_update_address.h"

#include "saverlib/open_url.h"

#include <QString>
#include <algorithm>

namespace dialogs {

bool IsUpdateAddress(const std::string& address) {
    if (!saver::IsOpenableAddress(address, false)) return false;
    const std::size_t afterScheme = address.find("://") + 3;
    if (address.size() <= afterScheme) return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7F || c == '"' || c == '\'';
    });
}

bool WebUpdatePossible(const saver::SettingsState& settings) {
    return QString::fromStdString(settings.OsVer).toLower() != QLatin1String("win3x") && IsUpdateAddress(settings.IntUpdateLoc);
}

}  // namespace dialogs
