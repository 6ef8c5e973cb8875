#include "platform/desktop/desktop_wallpaper.h"

#include "platform/files/home_folder.h"
#include "platform/files/registry_store.h"
#include "platform/files/whole_file.h"
#include "platform/files/windows_folder.h"
#include "platform/runtime/process.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// How one layout is named to each desktop program.
struct WallpaperLayout {
    const char* pictureOption;  // gsettings
    const char* fehOption;
    const char* xfceStyle;  // the backdrop's image-style
};

constexpr WallpaperLayout kCentered{"centered", "--bg-center", "1"};
constexpr WallpaperLayout kTiled{"wallpaper", "--bg-tile", "2"};
constexpr WallpaperLayout kStretched{"stretched", "--bg-scale", "3"};
// No picture: the desktop's plain colour (feh tiles a black one).
constexpr WallpaperLayout kNoPicture{"none", "--bg-tile", "0"};

// A desktop whose background lives in gsettings.
struct GsettingsDesktop {
    std::array<const char*, 4> names;  // entries of XDG_CURRENT_DESKTOP that mean it
    const char* schema;
    const char* pictureKey;
    bool pictureAsUri;           // else a plain path
    const char* darkPictureKey;  // the picture of the dark style, where the desktop has one
};

constexpr GsettingsDesktop kGsettingsDesktops[] = {
    {{"GNOME", "Unity", "Budgie", "Pantheon"}, "org.gnome.desktop.background", "picture-uri", true, "picture-uri-dark"},
    {{"X-Cinnamon", "Cinnamon"}, "org.cinnamon.desktop.background", "picture-uri", true, nullptr},
    {{"MATE"}, "org.mate.background", "picture-filename", false, nullptr},
};

constexpr std::array<const char*, 4> kXfceNames = {"XFCE"};
constexpr std::array<const char*, 4> kPlasmaNames = {"KDE"};
// Desktops that cover the X root window with a background of their own, where feh would paint unseen.
constexpr std::array<const char*, 4> kOtherDrawingDesktops = {"LXQt", "LXDE"};

// The entries of XDG_CURRENT_DESKTOP ("ubuntu:GNOME").
QStringList CurrentDesktops() {
    const char* current = std::getenv("XDG_CURRENT_DESKTOP");
    return current ? QString::fromLocal8Bit(current).split(':', Qt::SkipEmptyParts) : QStringList();
}

bool NamesAny(const QStringList& desktops, const std::array<const char*, 4>& names) {
    return std::any_of(names.begin(), names.end(), [&](const char* name) {
        return name && desktops.contains(QLatin1String(name), Qt::CaseInsensitive);
    });
}

const GsettingsDesktop* GsettingsDesktopOf(const QStringList& desktops) {
    for (const GsettingsDesktop& desktop : kGsettingsDesktops)
        if (NamesAny(desktops, desktop.names)) return &desktop;
    return nullptr;
}

const WallpaperLayout& StoredLayout(const std::optional<RegistryKey>& key) {
    if (!key) return kCentered;
    if (key->QueryText("TileWallpaper") == "1") return kTiled;
    if (key->QueryText("WallpaperStyle") == "2") return kStretched;
    return kCentered;
}

// gsettings reads its value as GVariant text; a quoted string is never taken for anything else.
std::string GVariantString(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\\' || c == '\'') quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

// Encoded from the path's bytes, so a name that is not UTF-8 still names its own file.
std::string FileUri(const std::string& path) {
    return "file://" + QByteArray::fromStdString(path).toPercentEncoding("/!$&'()*+,;=:@").toStdString();
}

// The exit status; nothing when the program could not be started (it is not installed).
std::optional<int> RunToEnd(const std::vector<std::string>& argv) {
    std::optional<ChildProcess> child = StartProcess(argv);
    if (!child) return std::nullopt;
    return child->Wait();
}

// Nothing when gsettings is not there; else whether the desktop took the picture (an empty path
// takes the picture away).
std::optional<bool> ApplyWithGsettings(const GsettingsDesktop& desktop, const std::string& path, const WallpaperLayout& layout) {
    const auto set = [&](const char* key, std::string_view value) {
        return RunToEnd({"gsettings", "set", desktop.schema, key, GVariantString(value)});
    };
    // The layout first, so that the new picture never shows in the old one.
    const std::optional<int> layoutSet = set("picture-options", layout.pictureOption);
    if (!layoutSet) return std::nullopt;
    const std::string location = desktop.pictureAsUri && !path.empty() ? FileUri(path) : path;
    const bool taken = *layoutSet == 0 && set(desktop.pictureKey, location) == 0;
    // Older releases have no dark-style picture; where the key is missing that set fails harmlessly.
    if (taken && desktop.darkPictureKey) set(desktop.darkPictureKey, location);
    return taken;
}

constexpr const char* kXfceChannel = "xfce4-desktop";
// A desktop's own tool that hangs must not hang the window that asked it.
constexpr std::chrono::seconds kDesktopToolLimit(30);
constexpr std::string_view kXfcePictureProperty = "/last-image";

// Xfce keeps a backdrop per monitor and workspace: each one that has a picture gets the new one
// (or, for none, the style that shows no picture).
std::optional<bool> ApplyWithXfce(const std::string& path, const WallpaperLayout& layout) {
    const ProcessResult listed = RunProcess({"xfconf-query", "-c", kXfceChannel, "-l"}, {}, kDesktopToolLimit);
    if (!listed.started) return std::nullopt;
    if (listed.status != 0) return false;
    bool any = false;
    for (const QString& line : QString::fromStdString(listed.output).split('\n', Qt::SkipEmptyParts)) {
        const std::string property = line.trimmed().toStdString();
        if (!property.starts_with("/backdrop/") || !property.ends_with(kXfcePictureProperty)) continue;
        const std::string backdrop = property.substr(0, property.size() - kXfcePictureProperty.size());
        const auto set = [&](const std::string& name, const char* type, const std::string& value) {
            return RunToEnd({"xfconf-query", "-c", kXfceChannel, "-p", name, "-n", "-t", type, "-s", value}) == 0;
        };
        if (!set(backdrop + "/image-style", "int", layout.xfceStyle)) return false;
        if (!path.empty() && !set(property, "string", path)) return false;
        any = true;
    }
    return any;
}

// The scripting interface's own plain-colour wallpaper, black; the script is fixed text.
constexpr const char* kPlasmaNoPictureScript =
    "desktops().forEach(function (d) { d.wallpaperPlugin = 'org.kde.color'; "
    "d.currentConfigGroup = ['Wallpaper', 'org.kde.color', 'General']; d.writeConfig('Color', '0,0,0'); });";

std::optional<bool> ApplyWithPlasma(const std::string& path) {
    const ProcessResult result =
        path.empty() ? RunProcess({"dbus-send", "--session", "--print-reply", "--type=method_call", "--dest=org.kde.plasmashell",
                                     "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript", std::string("string:") + kPlasmaNoPictureScript}, {}, kDesktopToolLimit)
                     : RunProcess({"plasma-apply-wallpaperimage", path}, {}, kDesktopToolLimit);
    if (!result.started) return std::nullopt;
    return result.status == 0;
}

// A black picture for feh to tile, kept in the Windows folder since feh remembers what it shows.
std::optional<std::string> BlackPicture() {
    const std::string file = BlackPicturePath();
    QImage black(8, 8, QImage::Format_RGB32);
    black.fill(Qt::black);
    if (!black.save(QString::fromStdString(file), "PNG")) return std::nullopt;
    return file;
}

// feh paints the X root window, for window managers without a desktop of their own.
std::optional<bool> ApplyWithFeh(const std::string& path, const WallpaperLayout& layout) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return std::nullopt;
    const std::optional<std::string> picture = path.empty() ? BlackPicture() : path;
    if (!picture) return false;
    const std::optional<int> status = RunToEnd({"feh", layout.fehOption, *picture});
    if (!status) return std::nullopt;
    return *status == 0;
}

// feh keeps what it shows in a small shell script of its own.
std::string FehRecordPath() { return HomeFolder() + "/.fehbg"; }
constexpr const char* kFehLayouts[] = {"--bg-center", "--bg-fill", "--bg-max", "--bg-scale", "--bg-tile"};

// feh's record as the program's argument vector: its layout option and the pictures, each a
// single-quoted word ('\'' stands for a quote); nothing for any other text.
std::optional<std::vector<std::string>> FehRecordArguments(const std::string& record) {
    for (const char* layout : kFehLayouts) {
        const std::size_t at = record.find(std::string(layout) + " ");
        if (at == std::string::npos) continue;
        std::vector<std::string> argv{"feh", "--no-fehbg", layout};
        std::string word;
        bool quoted = false, inWord = false;
        for (std::size_t i = at + std::string_view(layout).size(); i < record.size() && record[i] != '\n'; ++i) {
            const char c = record[i];
            if (c == '\'') {
                quoted = !quoted;
                inWord = true;
            } else if (quoted) {
                word += c;
            } else if (c == '\\' && i + 1 < record.size()) {
                word += record[++i];
            } else if (c == ' ' || c == '\t') {
                if (inWord) argv.push_back(std::exchange(word, {}));
                inWord = false;
            } else {
                word += c;
                inWord = true;
            }
        }
        if (inWord) argv.push_back(word);
        if (argv.size() > 3 && !quoted) return argv;
    }
    return std::nullopt;
}

// Fields that hold any bytes, as one line of letters, digits and "%-._~" with blanks between.
std::string JoinedFields(const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& field : fields) text += (text.empty() ? "" : " ") + QByteArray::fromStdString(field).toPercentEncoding().toStdString();
    return text;
}

std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    for (const QByteArray& field : QByteArray::fromStdString(text).split(' ')) fields.push_back(QByteArray::fromPercentEncoding(field).toStdString());
    return fields;
}

std::string FirstLine(const std::string& output) { return output.substr(0, output.find('\n')); }

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

}  // namespace

std::string BlackPicturePath() { return GetWindowsDirectory() + "/wallpaper-black.png"; }

std::string DesktopWallpaperState() {
    const QStringList desktops = CurrentDesktops();
    if (const GsettingsDesktop* desktop = GsettingsDesktopOf(desktops)) {
        const ProcessResult picture = RunProcess({"gsettings", "get", desktop->schema, desktop->pictureKey}, {}, kDesktopToolLimit);
        const ProcessResult layout = RunProcess({"gsettings", "get", desktop->schema, "picture-options"}, {}, kDesktopToolLimit);
        if (picture.status != 0 || layout.status != 0) return {};
        return JoinedFields({"gsettings", desktop->schema, FirstLine(picture.output), FirstLine(layout.output)});
    }
    if (NamesAny(desktops, kXfceNames) || NamesAny(desktops, kPlasmaNames) || NamesAny(desktops, kOtherDrawingDesktops)) return {};
    const WholeFile record = ReadWholeFile(FehRecordPath());
    return record.state == WholeFile::State::Read ? JoinedFields({"feh", record.bytes}) : std::string();
}

WallpaperResult RestoreDesktopWallpaper(const std::string& state) {
    const std::vector<std::string> fields = SplitFields(state);
    if (fields.size() == 4 && fields[0] == "gsettings") {
        // Only a schema of a desktop this layer knows; the values go back as gsettings printed them.
        const auto known = std::find_if(std::begin(kGsettingsDesktops), std::end(kGsettingsDesktops),
                                        [&](const GsettingsDesktop& d) { return fields[1] == d.schema; });
        if (known == std::end(kGsettingsDesktops)) return WallpaperResult::RecordedOnly;
        const bool taken = RunToEnd({"gsettings", "set", known->schema, "picture-options", fields[3]}) == 0 &&
                           RunToEnd({"gsettings", "set", known->schema, known->pictureKey, fields[2]}) == 0;
        if (taken && known->darkPictureKey) RunToEnd({"gsettings", "set", known->schema, known->darkPictureKey, fields[2]});
        return taken ? WallpaperResult::Applied : WallpaperResult::ApplyFailed;
    }
    if (fields.size() != 2 || fields[0] != "feh") return WallpaperResult::RecordedOnly;
    if (!ReplaceFileAtomically(FehRecordPath(), fields[1], 0755)) return WallpaperResult::ApplyFailed;
    const std::optional<std::vector<std::string>> argv = FehRecordArguments(fields[1]);
    const char* display = std::getenv("DISPLAY");
    if (!argv || !display || !*display) return WallpaperResult::RecordedOnly;
    return RunToEnd(*argv) == 0 ? WallpaperResult::Applied : WallpaperResult::ApplyFailed;
}

WallpaperResult SetDesktopWallpaper(const std::string& path) {
    const std::string picture = path.empty() ? path : AbsolutePath(path);
    std::optional<RegistryKey> key = RegistryKey::Open(kDesktopKeyPath);
    if (key) key->SetText("Wallpaper", picture);

    const WallpaperLayout& layout = picture.empty() ? kNoPicture : StoredLayout(key);
    const QStringList desktops = CurrentDesktops();
    std::optional<bool> taken;
    if (const GsettingsDesktop* desktop = GsettingsDesktopOf(desktops))
        taken = ApplyWithGsettings(*desktop, picture, layout);
    else if (NamesAny(desktops, kXfceNames))
        taken = ApplyWithXfce(picture, layout);
    else if (NamesAny(desktops, kPlasmaNames))
        taken = ApplyWithPlasma(picture);
    else if (!NamesAny(desktops, kOtherDrawingDesktops))
        taken = ApplyWithFeh(picture, layout);
    if (!taken) return WallpaperResult::RecordedOnly;
    return *taken ? WallpaperResult::Applied : WallpaperResult::ApplyFailed;
}

}  // namespace platform
