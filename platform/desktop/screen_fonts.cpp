/*
 * Translates the font names stored in settings to installed families and back, and turns point
 * sizes into pixel sizes. kAliases is read in both directions: ScreenFontNames lists each
 * installed alias family also under its stored name, and InstalledFontFamily turns a stored name
 * into the installed family. ScreenFont puts the translated family and pixel size into a QFont.
 */
#include "platform/desktop/screen_fonts.h"

#include <QFontDatabase>
#include <array>

namespace platform {

namespace {

struct FontAlias {
    const char* stored;
    const char* installed;
};

// The metric-compatible families of fonts-liberation2.
constexpr std::array<FontAlias, 3> kAliases{{
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
}};

}  // namespace

QStringList ScreenFontNames() {
    QStringList names;
    for (const QString& family : QFontDatabase::families()) {
        for (const FontAlias& alias : kAliases)
            if (family == QLatin1String(alias.installed)) names.append(QString::fromLatin1(alias.stored));
        names.append(family);
    }
    return names;
}

QString InstalledFontFamily(const std::string& name) {
    const QString stored = QString::fromStdString(name);
    for (const FontAlias& alias : kAliases)
        if (stored.compare(QLatin1String(alias.stored), Qt::CaseInsensitive) == 0) return QString::fromLatin1(alias.installed);
    return stored;
}

int FontPixelSize(int points) {
    constexpr int kPixelsPerInch = 96;
    constexpr int kPointsPerInch = 72;
    // Halves round away from zero.
    return (points * kPixelsPerInch + kPointsPerInch / 2) / kPointsPerInch;
}

QFont ScreenFont(const std::string& name, int points, bool bold, bool italic, bool underline) {
    QFont font(InstalledFontFamily(name));
    font.setPixelSize(FontPixelSize(points));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

}  // namespace platform
