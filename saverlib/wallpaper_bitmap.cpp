/*
 * Builds the wallpaper bitmap. A picture box loads the picture at its own size, and WallpaperSize
 * decides whether to refit it to the screen. The box's image is then encoded as BMP in memory
 * before the file is replaced, so a failed encoding leaves the file untouched.
 */
#include "saverlib/wallpaper_bitmap.h"

#include "platform/files/whole_file.h"
#include "platform/forms/picture_box.h"
#include "saverlib/picture_fitting.h"
#include "saverlib/preview_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <optional>

namespace saver {

namespace {

// Readable by the desktop's own programs.
constexpr mode_t kWallpaperPermissions = 0644;

// The size the picture takes on the screen; nothing when it keeps the size it has.
std::optional<FittedSize> WallpaperSize(std::int32_t screenWidth, std::int32_t screenHeight, bool enlarge, std::int32_t width,
                                        std::int32_t height) {
    // Either side being larger than the screen shrinks the picture; this test comes first, so
    // enlarge has no effect in that case.
    if (width > screenWidth || height > screenHeight) return FitToBox(screenWidth, screenHeight, width, height);
    // Both sides must be strictly smaller: on an 800 x 600 screen, a picture of 800 x 400 stays as
    // it is even with enlarge set.
    if (enlarge && width < screenWidth && height < screenHeight) return FitToScreen(screenWidth, screenHeight, width, height);
    return std::nullopt;
}

}  // namespace

std::string WallpaperFileName(const SettingsState& settings) { return settings.WindowsDir + "dravo_w.bmp"; }

bool MakeWallpaperBitmap(const std::string& picturePath, std::int32_t screenWidth, std::int32_t screenHeight, bool enlarge,
                         const std::string& file) {
    platform::PictureBox wallpaper({.AutoSize = true, .BackColor = 0xFF000000});
    // An empty path fails before any load is tried.
    if (picturePath.empty() || !wallpaper.LoadPicture(picturePath)) return false;
    if (const std::optional<FittedSize> size =
            WallpaperSize(screenWidth, screenHeight, enlarge, wallpaper.Width(), wallpaper.Height())) {
        // The loaded picture is taken before the box is resized, and is then drawn into the new
        // size.
        const QImage loaded = wallpaper.Picture();
        wallpaper.SetSize(size->width, size->height);
        DrawPreviewPicture(loaded, wallpaper);
    }

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!wallpaper.Image().save(&buffer, "BMP")) return false;
    return platform::ReplaceFileAtomically(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                           kWallpaperPermissions);
}

}  // namespace saver
