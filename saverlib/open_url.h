#pragma once
#include "saverlib/saver_context.h"

#include <string>

namespace saver {

// True for the addresses the system hands to the shell: http and https, and mailto for links.
bool IsOpenableAddress(const std::string& address, bool allowMail);

// Opens a web address in the shell, from HomeDir; with isLinkName -1 text is an About line and the
// address is its link (ResolveLink). Nothing for no address (IsEmptyWebAddress), any other kind of
// address, or when OsVer is "win3x".
void OpenUrl(const SaverContext& context, const std::string& text, int isLinkName);

}  // namespace saver
