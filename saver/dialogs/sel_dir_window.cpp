/*
 * Builds and runs the Create Wallpaper window. Chooser lists the pictures of the image folder in
 * File2. Clicking one previews it in Frame2, and only a successful preview enables Create
 * Wallpaper. Create scales the picture to the screen into a bitmap file and sets it with the Tile
 * or Center style. Clear empties the wallpaper at once. OK stores the tile style in the desktop
 * registry and the daily and enlarge flags in settings, then closes. The folder caption is redrawn
 * each time the window is activated.
 */
#include "saver/dialogs/sel_dir_window.h"

#include "platform/desktop/desktop_wallpaper.h"
#include "platform/files/registry_store.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_file_list.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/message_box.h"
#include "platform/forms/twips.h"
#include "platform/media/beep.h"
#include "saverlib/chooser_paths.h"
#include "saverlib/desktop_registry.h"
#include "saverlib/forms/file_chooser.h"
#include "saverlib/forms/preview_pane.h"
#include "saverlib/main_settings.h"
#include "saverlib/wallpaper.h"
#include "saverlib/wallpaper_bitmap.h"

#include <QEvent>
#include <QScreen>

namespace dialogs {

namespace {

using platform::FormButton;
using platform::FormCheckBox;
using platform::FormLabel;
using platform::kButtonHeight;
using platform::kButtonWidth;

constexpr int kWidth = 6420;
constexpr int kHeight = 4245;
constexpr int kMargin = 120;
// The right column starts past the file list: margin 120 plus list width 2940 is 3060, and a
// further 120 gap gives 3180.
constexpr int kRightColumn = 3180;

// The preview frame and the working copy in it; the copy's design size is the preview area.
constexpr int kFrameWidth = 3120;
constexpr int kFrameHeight = 2535;
// The preview area fits inside the frame: 172 + 2775 = 2947 of 3120 wide and 240 + 2175 = 2415 of
// 2535 high.
constexpr saver::PreviewArea kPictTemp{.left = 172, .top = 240, .width = 2775, .height = 2175};

constexpr int kCheckTop = 2760;
// Check boxes sit at 2760, 3045 and 3330; each is 255 high, so a 30 gap is left between them. They
// begin below the frame, whose bottom is 60 + 2535 = 2595.
constexpr int kCheckStep = 285;
constexpr int kCheckHeight = 255;
constexpr int kButtonTop = 3750;
constexpr int kWideButtonWidth = 1455;

// Several patterns in one string, separated by semicolons, as SetPattern takes them.
const char* const kPicturePattern = "*.jpg;*.gif;*.bmp";

QString Text(const std::string& text) { return QString::fromStdString(text); }

FormLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top) {
    auto* label = new FormLabel(parent, name, left, top);
    label->SetCaption(caption);
    return label;
}

// Centres on the frame's width, so the caption must be set first. A label 2000 wide lands at (3120
// - 2000) / 2 = 560.
void CentreInFrame(FormLabel* label) { label->SetLeftTwips((kFrameWidth - label->WidthTwips()) / 2); }

// The registry writes report nothing; the value read back tells whether the style was stored.
bool TileValueStored(int tiled) {
    const std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    // A key that cannot be opened, or a missing value, counts as not stored. A tiled value other
    // than 1 must read back as "0".
    return key && key->QueryText("TileWallpaper") == (tiled == 1 ? "1" : "0");
}

}  // namespace

SelDir::SelDir(DialogContext& context)
    : FormWindow("SelDir", "Create Wallpaper", kWidth, kHeight, Border::FixedDialog), context_(context) {
    Label4 = MakeLabel(this, "Label4", "Image Folder:", kMargin, kMargin);
    SelDirName = MakeLabel(this, "SelDirName", QString(), kMargin, 360);
    File2 = new platform::FormFileList(this, "File2", kMargin, 630, 2940, 2985);
    File2->SetPattern(kPicturePattern);
    connect(File2, &platform::FormFileList::Click, this, &SelDir::PickPicture);
    // The chooser drives only the file list; its other two controls are null.
    Chooser = new saver::FileChooser(this, nullptr, nullptr, File2);

    // The frame's top is kMargin - 60 = 60, above the label column.
    Frame2 = new saver::PreviewPane(this, "Frame2", QString(), kRightColumn, kMargin - 60, kFrameWidth, kFrameHeight, kPictTemp);
    Picture1 = Frame2->Picture1();
    Label9 = MakeLabel(Frame2, "Label9", "Click on a file name for", 0, 1050);
    Label10 = MakeLabel(Frame2, "Label10", "thumbnail display", 0, 1290);
    CentreInFrame(Label9);
    CentreInFrame(Label10);

    TiledCheck = new FormCheckBox(this, "TiledCheck", "Tiled Wallpaper", kRightColumn, kCheckTop, kFrameWidth, kCheckHeight);
    DailyWPCheck = new FormCheckBox(this, "DailyWPCheck", "Create wallpaper randomly once a day", kRightColumn,
                                    kCheckTop + kCheckStep, kFrameWidth, kCheckHeight);
    WPEnlarge = new FormCheckBox(this, "WPEnlarge", "Enlarge to fit display size.", kRightColumn, kCheckTop + 2 * kCheckStep,
                                 kFrameWidth, kCheckHeight);

    Command3 = new FormButton(this, "Command3", "Create &Wallpaper", kMargin, kButtonTop, kWideButtonWidth, kButtonHeight);
    // Off until a picture has been previewed, so Create always has a file to work from.
    Command3->setEnabled(false);
    // Sits 30 to the right of Create: 120 + 1455 + 30 = 1605.
    ClearWP = new FormButton(this, "ClearWP", "&Clear Wallpaper", kMargin + kWideButtonWidth + 30, kButtonTop, kWideButtonWidth,
                             kButtonHeight);
    Command2 = new FormButton(this, "Command2", "Cancel", kWidth - kMargin - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight);
    // OK sits left of Cancel, one button width plus one margin further in from the right edge.
    Command1 = new FormButton(this, "Command1", "OK", kWidth - 2 * kMargin - 2 * kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight);
    SetDefaultButton(Command1);
    SetCancelButton(Command2);
    connect(Command3, &FormButton::clicked, this, &SelDir::CreateWallpaper);
    connect(ClearWP, &FormButton::clicked, this, &SelDir::ClearWallpaper);
    connect(Command1, &FormButton::clicked, this, &SelDir::SaveWallpaperOptions);
    // Cancel closes without writing any option; only a wallpaper already created or cleared stays
    // in effect.
    connect(Command2, &FormButton::clicked, this, &SelDir::Unload);

    LoadSelDir();
}

void SelDir::LoadSelDir() {
    saver::SettingsState& settings = context_.saver.settings;
    // A folder that cannot be listed now may be back later: only this list falls back, the
    // image folder stays as set.
    if (!Chooser->SetFolder(settings.ImageDir)) {
        platform::ShowMessage(settings.ImageDir + " can not be accessed; using " + settings.WindowsDir);
        // The fallback's own result is not checked; the list shows whatever that call leaves.
        Chooser->SetFolder(settings.WindowsDir);
    }
    platform::CentreOnScreen(this);

    saver::ReadTileWallpaper(context_.saver.desktop);
    // Only the tiled case is pushed into the box; any other stored value leaves the box as it was
    // built.
    if (context_.saver.desktop.TileWallpaperValue == 1) TiledCheck->SetValue(1);
    // Any WPCreateType other than 1 shows as unchecked.
    DailyWPCheck->SetValue(settings.WPCreateType == 1 ? 1 : 0);
    saver::ReadWPEnlargeFlag(settings);
    WPEnlarge->SetValue(settings.WPEnlargeFlag);
}

bool SelDir::event(QEvent* event) {
    // The caption is recomputed on every activation, before the base class handles the event.
    if (event->type() == QEvent::WindowActivate) ShowFolderCaption();
    return FormWindow::event(event);
}

void SelDir::ShowFolderCaption() { SelDirName->SetCaption(Text(saver::ShortFolderCaption(Chooser->Folder()))); }

void SelDir::PickPicture() {
    const std::string path = Chooser->SelectedFile();
    // A failed preview leaves the Create button as it was, so it stays enabled after an earlier
    // good pick.
    if (!path.empty() && Frame2->ShowImagePreview(path)) Command3->setEnabled(true);
}

void SelDir::CreateWallpaper() {
    const std::string path = Chooser->SelectedFile();
    SetHourglass(true);
    const QScreen* shown = screen();
    // With no screen the size is empty, so 0 by 0 is converted and passed on.
    const QSize screenSize = shown ? shown->geometry().size() : QSize();
    const std::string file = saver::WallpaperFileName(context_.saver.settings);
    const bool made = saver::MakeWallpaperBitmap(path, platform::PixelsToTwips(screenSize.width()),
                                                 platform::PixelsToTwips(screenSize.height()), WPEnlarge->Value() == 1, file);
    // Starts as Applied so that a failed bitmap cannot also raise the desktop notice; the !made
    // branch returns first anyway.
    platform::WallpaperResult taken = platform::WallpaperResult::Applied;
    if (made) {
        std::string style = WallpaperStyle();
        taken = saver::SetWallpaper(file, style, 0);
    }
    // The hourglass is turned off before any message box is shown.
    SetHourglass(false);
    if (!made) {
        platform::ShowMessage("Can not create wallpaper from " + path);
        return;
    }
    if (taken != platform::WallpaperResult::Applied && !toldDesktopCannotBeSet_) {
        // The flag is set before the message, so this notice is not repeated on later creations.
        toldDesktopCannotBeSet_ = true;
        platform::ShowMessage("The picture was saved as " + file + ", but this desktop cannot be set from here");
    }
}

void SelDir::ClearWallpaper() {
    SetHourglass(true);
    platform::SetDesktopWallpaper("");
    SetHourglass(false);
}

void SelDir::SaveWallpaperOptions() {
    saver::SettingsState& settings = context_.saver.settings;
    // The shared desktop state takes the box's value before the style is applied and checked.
    context_.saver.desktop.TileWallpaperValue = static_cast<std::int16_t>(TiledCheck->Value());
    std::string style = WallpaperStyle();
    saver::SetWallpaper("", style, -1);
    // Read back from the registry; a mismatch beeps but the other options are still saved.
    if (!TileValueStored(TiledCheck->Value())) {
        platform::ShowMessage("SelDir Command1 Error");
        platform::Beep();
    }
    // Normalised to 0 or 1 whatever the box's value.
    settings.WPCreateType = DailyWPCheck->Value() == 1 ? 1 : 0;
    saver::WriteWPCreateType(settings);
    settings.WPEnlargeFlag = static_cast<std::int16_t>(WPEnlarge->Value());
    saver::WriteWPEnlargeFlag(settings);
    Unload();
}

// Only a value of 1 gives "Tile"; every other value gives "Center".
std::string SelDir::WallpaperStyle() const { return TiledCheck->Value() == 1 ? "Tile" : "Center"; }

}  // namespace dialogs
