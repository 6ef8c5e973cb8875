#pragma once
// The installed screen fonts under the names a settings file stores: the classic face names
// map to the installed families that keep their metrics, any other name is asked for as given
// and the font system supplies its nearest match.
#include <QFont>
#include <QString>
#include <QStringList>
#include <string>

namespace platform {

// The names of the installed screen fonts in the font system's order, each family that stands
// for a classic face name also under that name, so that a stored "Arial" is found among them.
QStringList ScreenFontNames();

// The installed family that stands for the font name a setting holds.
QString InstalledFontFamily(const std::string& name);

// Pixels of a font of this many points on the usual display (96 pixels to the inch, 15 twips to
// the pixel), rounded as the display rounds it.
int FontPixelSize(int points);

// The screen font of that name, size in points and style.
QFont ScreenFont(const std::string& name, int points, bool bold, bool italic, bool underline);

}  // namespace platform
