/*
 * Checks typed addresses before they are handed on. IsWebAddress needs IsOpenableAddress(address,
 * false) to accept the address, then rejects forbidden characters and authorities without a usable
 * host. IsLinkAddress also lets mail addresses through, and WebUpdatePossible combines the web
 * check with the Win3x switch.
 */
#include "saverlib/web_address.h"

#include "platform/runtime/ascii_case.h"
#include "saverlib/open_url.h"

#include <QString>
#include <algorithm>
#include <string_view>

namespace saver {

namespace {

bool IsForbidden(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Space, every byte below it and DEL are rejected, as are both quote marks; bytes from 0x80
    // up, as in UTF-8 text, pass.
    return byte <= ' ' || byte == 0x7F || c == '"' || c == '\'';
}

// The host of the authority: after any user part, before any port ("[...]" holds an IPv6 host).
bool HasHost(const std::string& address) {
    // IsWebAddress calls this only after IsOpenableAddress(address, false) has accepted the
    // address.
    const std::size_t start = address.find("://") + 3;
    const std::size_t end = address.find_first_of("/?#", start);
    std::string authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::size_t hostEnd = authority.size();
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        hostEnd = close + 1;
    } else if (const std::size_t colon = authority.find(':'); colon != std::string::npos) {
        hostEnd = colon;
    }
    const std::string port = authority.substr(hostEnd);
    const bool portIsNumber =
        port.empty() || (port.front() == ':' && std::all_of(port.begin() + 1, port.end(), [](char c) { return c >= '0' && c <= '9'; }));
    return hostEnd > 0 && portIsNumber;
}

}  // namespace

bool IsWebAddress(const std::string& address) {
    if (!IsOpenableAddress(address, false)) return false;
    return std::none_of(address.begin(), address.end(), IsForbidden) && HasHost(address);
}

bool IsLinkAddress(const std::string& address) {
    if (IsWebAddress(address)) return true;
    // A mail address is one that IsOpenableAddress accepts only when its second argument is true;
    // the length test needs at least one byte after the seven of "mailto:".
    const bool mail = IsOpenableAddress(address, true) && !IsOpenableAddress(address, false);
    return mail && address.size() > std::string_view("mailto:").size() && std::none_of(address.begin(), address.end(), IsForbidden);
}

bool IsEmptyWebAddress(const std::string& text) {
    // Qt's trimming removes whitespace at both ends before the comparison.
    const std::string trimmed = QString::fromStdString(text).trimmed().toStdString();
    return trimmed.empty() || platform::EqualsIgnoringAsciiCase(trimmed, "http://") ||
           platform::EqualsIgnoringAsciiCase(trimmed, "https://");
}

bool IsWin3x(const SettingsState& settings) { return platform::EqualsIgnoringAsciiCase(settings.OsVer, "win3x"); }

bool WebUpdatePossible(const SettingsState& settings) {
    return !IsWin3x(settings) && IsWebAddress(settings.IntUpdateLoc);
}

}  // namespace saver
