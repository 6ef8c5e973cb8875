#pragma once
// The project's lines that the engine's windows draw as web links.
#include "saverlib/saver_context.h"

#include <QColor>
#include <string>

namespace platform {
class FormLabel;
}

namespace dialogs {

inline const QColor kLinkColor(0, 0, 192);  // &HC00000

// A line is a link when its About line has an address (IsEmptyWebAddress), unless OsVer is Win3x.
bool IsLinkLine(const saver::SaverContext& context, const std::string& caption);

// The pointer a window shows over its link lines.
enum class LinkPointer { Standard, Hand, UpArrow };

// Blue and underlined, with the window's link pointer, and reached from the keyboard.
void ShowAsLink(platform::FormLabel* label, LinkPointer pointer);

}  // namespace dialogs
