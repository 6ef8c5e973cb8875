/*
 * Runs the engine's main window. StartSaver claims the single instance, reads the mode from the
 * command line and then ends at once, opens the password or configuration window, or reads the
 * settings and sets up a full-screen show. The window ties the projector, the exit-on-input rules,
 * the transition drawing and the video watch together; they share this window's fields, such as
 * RetakePointer and PlayerStarted, and one set of timers on the engine's scheduler. Unload clears
 * loaded_ before closing, so closeEvent can tell the program's own close from one coming from
 * outside, which a locked show treats as input.
 */
#include "saver/show/form1.h"

#include "platform/desktop/desktop_session.h"
#include "platform/desktop/saver_running.h"
#include "platform/desktop/screen_saver_host.h"
#include "platform/desktop/single_instance.h"
#include "platform/forms/change_password_window.h"
#include "platform/forms/message_box.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number_text.h"
#include "saver/dialogs/about_window.h"
#include "saver/dialogs/int_upd_status_window.h"
#include "saver/dialogs/options_window.h"
#include "saver/show/command_line.h"
#include "saver/show/daily_wallpaper.h"
#include "saver/show/exe_base_name.h"
#include "saver/show/image_texts.h"
#include "saverlib/desktop_registry.h"
#include "saverlib/main_settings.h"
#include "saverlib/open_url.h"
#include "saverlib/project_record.h"
#include "saverlib/random_numbers.h"
#include "saverlib/sound_sections.h"
#include "saverlib/text_routines.h"
#include "saverlib/web_address.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <algorithm>

namespace show {

namespace {

const char* const kNoLockOnThisDesktop =
    "This desktop lets no other program lock the screen, so the screen saver does not start while it asks for a "
    "password. Lock the screen with the desktop's own lock, or switch the password off to see the show.";

}  // namespace

// Picks the flying constants by exact screen width in device pixels; any width other than 800,
// 1024 or 1280, such as 1920, gets the default pair {2, 150}.
FlyingConstants FlyingConstantsForWidth(int widthPixels) {
    switch (widthPixels) {
        case 800: return {4, 175};
        case 1024: return {3, 125};
        case 1280: return {8, 225};
        default: return {2, 150};
    }
}

// A required password always makes the show topmost; otherwise it is topmost only when web updates
// are off (Windows 3.x, no address, or IntUpdateFlag other than 1) and FlashMode is 0.
bool ShowIsTopmost(const saver::SettingsState& settings, bool passwordRequired) {
    if (passwordRequired) return true;
    const bool noUpdate = saver::IsWin3x(settings) ||
                          saver::IsEmptyWebAddress(settings.IntUpdateLoc) || settings.IntUpdateFlag != 1;
    return noUpdate && settings.FlashMode == 0;
}

// Due only when switched on, not Windows 3.x, with an address and a frequency other than 3:
// frequency 1 is due on every call, 2 only while IntUpdateDate differs from today, and any other
// value never.
bool WebUpdateDue(const saver::SettingsState& settings, const std::string& today) {
    if (settings.IntUpdateFlag != 1 || saver::IsWin3x(settings)) return false;
    if (saver::IsEmptyWebAddress(settings.IntUpdateLoc) || settings.IntUpdateFreq == 3) return false;
    return settings.IntUpdateFreq == 1 || (settings.IntUpdateFreq == 2 && settings.IntUpdateDate != today);
}

// Each helper gets references to this window's fields and to timers_, so they all read and write
// the same RetakePointer, PointerIgnore and timers.
Form1::Form1(Engine& engine, std::string commandLine)
    : engine_(engine),
      commandLine_(std::move(commandLine)),
      timers_(engine.scheduler),
      flash_({.saver = engine.saver,
              .timers = timers_,
              .FlashProcess = FlashProcess,
              .PlayerStarted = PlayerStarted,
              .PointerIgnore = PointerIgnore,
              .SavedPointerPos = SavedPointerPos,
              .observeStep = [this](const std::string& step) { Step(step); }},
             PlatformProjectorDesktop(hook_)),
      exit_({.saver = engine.saver, .timers = timers_, .scheduler = engine.scheduler, .RetakePointer = RetakePointer, .window = this}),
      scope_{.pictures = pictures_,
             .timers = timers_,
             .scheduler = engine.scheduler,
             .saver = engine.saver,
             .RetakePointer = RetakePointer,
             .frameChanged = [this](const ChangedAreas& changed) { PresentFrame(changed); },
             .state = transition_,
             .drawImageTexts = [this](const std::string& name) { DrawImageTexts(engine_.saver, pictures_.Picture2, name); }},
      video_{.saver = engine.saver,
             .show = engine.show,
             .timers = timers_,
             .scheduler = engine.scheduler,
             .RetakePointer = RetakePointer,
             .showNextAfterVideo = [this] { return ShowNextAfterVideo(); },
             .observeCommand = [this](const std::string& command) { Step(command); }} {
    setObjectName("Form1");
    setWindowFlag(Qt::FramelessWindowHint);
    // Every paint covers its area itself: the form, the frame, or black where neither lies.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Pointer moves are reported even without a pressed button, which the pointer exit rule needs.
    setMouseTracking(true);
    // exit_ uses the projector to hide its window, park the pointer and end it when the show ends
    // in Flash mode.
    exit_.Projector = &flash_;
    presentLate_.setSingleShot(true);
    presentLate_.setTimerType(Qt::PreciseTimer);
    connect(&presentLate_, &QTimer::timeout, this, [this] {
        // What was drawn since the last step was shown comes along.
        NoteChanges({pictures_.Picture2.TakeChanged(), std::exchange(transition_.FormChanged, QRegion())});
        Present();
    });
    // Each hook report runs the exit rule first and EndWhenQuit after it, the same order the timer
    // handlers use.
    connect(&hook_, &platform::InputHook::KeyOrButton, this, [this] {
        exit_.RequestExitOnHookInput();
        EndWhenQuit();
    });
    connect(&hook_, &platform::InputHook::PointerMoved, this, [this](int x, int y) {
        exit_.CheckHookPointerMove(x, y);
        EndWhenQuit();
    });

    using namespace std::chrono_literals;
    timers_.Timer1.SetInterval(1ms);
    timers_.Timer1.SetStepHandler([this] { Unload(); });  // FinalUnloadTick
    // Timer3's and Timer12's handlers are coroutines: EndWhenQuit runs only once the awaited tick
    // has finished.
    timers_.Timer3.SetHandler([this]() -> platform::Task {
        co_await ShowNextImageTick();
        EndWhenQuit();
    });
    timers_.Timer12.SetInterval(500ms);
    timers_.Timer12.SetHandler([this]() -> platform::Task {
        co_await VideoWatchTick(video_);
        EndWhenQuit();
    });
    timers_.Timer11.SetInterval(1000ms);
    timers_.Timer11.SetHandler([this] { return SoundLoopTick(); });
    // The sound code turns Timer11 on and off through this callback.
    engine.saver.sound.EnableTimer11 = [this](bool on) { timers_.Timer11.SetEnabled(on); };
    // Points the dialog context at this window and hands input to the update window; a null window
    // means nothing opened and nothing changes.
    openUpdateWindow = [this] {
        engine_.dialogContext.showWindow = this;
        QWidget* window = engine_.dialogs.intUpdStatus.Show(engine_.dialogContext);
        if (!window) return;
        TakeInputOf(window);
        // Over a topmost show the update window is topmost too, or it would open below it.
        if (windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            window->show();
        }
    };
}

void Form1::StartSaver() {
    // The claim is kept in the engine, so it stays held while the engine runs.
    engine_.instanceClaim = platform::ClaimSingleInstance();
    // The desktop's host starts its show whatever else of the engine runs: settings left open, or
    // another program holding the claim, must not keep a lock from coming.
    if (!engine_.instanceClaim && !platform::StartedByScreenSaverHost()) return Unload();

    // CommandLine keeps the trimmed text, while the mode and the address are read from the
    // untrimmed line.
    engine_.show.CommandLine = TrimBlanks(commandLine_);
    switch (ModeOfCommandLine(commandLine_)) {
        case SaverMode::Preview: return Unload();
        case SaverMode::ChangePassword:
            ChangePassword();
            return Unload();
        case SaverMode::OpenAddress:
            saver::OpenUrl(engine_.saver, AddressOfCommandLine(commandLine_), 0);
            return Unload();
        case SaverMode::Show:
            engine_.saver.desktop.StoreFailureInBox = false;
            // Settings that cannot be read end the program before any window shows.
            if (!ReadSettings()) return Unload();
            return SetUpShow();
        // Configure also covers every switch not matched above, such as "/c".
        case SaverMode::Configure:
            if (ReadSettings()) OpenConfiguration();
            return Unload();
    }
}

void Form1::ChangePassword() { platform::ChangeScreenSaverPassword(); }

// The Windows folder and the program name are set first because the readers after them take
// WindowsDir, and AppName names the settings files. Returns false only when the tile-wallpaper
// value cannot be read.
bool Form1::ReadSettings() {
    saver::SaverContext& context = engine_.saver;
    saver::SettingsState& settings = context.settings;
    settings.WindowsDir = saver::GetWindowsDir();
    settings.AppName = GetExeBaseName();
    saver::ReadMainSettings(context, settings.WindowsDir);
    settings.ImageDir = saver::GetShortFileName(settings.ImageDir);
    if (saver::ReadTileWallpaper(context.desktop) == saver::DesktopValueRead::ValueNotRead) return false;
    saver::ReadEffectFlags(settings);
    saver::ReadSoundOff(context, settings.WindowsDir);
    saver::ReadWPEnlargeFlag(settings);
    saver::ReadLogSettings(settings, settings.WindowsDir);
    saver::ReadSoundFileCount(context, settings.WindowsDir);

    // NT4Flag -1 switches off the user's password protection.
    if (settings.NT4Flag == -1) context.user.PasswordProtect = 0;
    const platform::LocalTime now = platform::CurrentClock().Now();
    // The seed joins date, time and seconds since midnight as text, so starts in different seconds
    // seed differently.
    saver::SeedRandom(context.random, platform::DateText(now) + platform::TimeText(now) +
                                          platform::NumberText(platform::SecondsSinceMidnight(now)));
    saver::LoadProjectRecord(context.Project, settings, saver::ProjectRecordFileName(settings));

    ShowPending = -1;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Width in device pixels: a 1280-point screen at ratio 2 gives 2560, which falls to the
    // default constants. With no screen both width and depth are 0.
    const int widthPixels = screen ? static_cast<int>(screen->geometry().width() * screen->devicePixelRatio()) : 0;
    const FlyingConstants flying = FlyingConstantsForWidth(widthPixels);
    FlyingGrowthPercent = flying.growthPercent;
    FlyingLevelDivisor = flying.levelDivisor;
    engine_.show.ColorDepthBits = static_cast<std::int16_t>(screen ? screen->depth() : 0);
    return true;
}

void Form1::SetUpShow() {
    saver::SaverContext& context = engine_.saver;
    saver::SettingsState& settings = context.settings;
    // Fails closed: when the store cannot say whether a password is required, a stored one is asked.
    if (saver::ReadScreenSavePassword(context.desktop) != saver::DesktopValueRead::Read)
        context.desktop.ScreenSaveUsePassword = 1;
    // Before anything that may meet a file it cannot show: the wallpaper's pick already can.
    context.ShowLocked = exit_.PasswordCheckRuns() ? -1 : 0;
    // A show that cannot hold the desktop must not look locked: it says so and does not start.
    if (context.ShowLocked == -1 && platform::WaylandSession()) {
        platform::ShowMessage(kNoLockOnThisDesktop, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
        return Unload();
    }
    MakeDailyWallpaper(context);
    // Topmost depends on the locked state fixed above.
    setWindowFlag(Qt::WindowStaysOnTopHint, ShowIsTopmost(settings, context.ShowLocked == -1));

    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // All five animation timers step every DelayFactor × 20 ms: DelayFactor 3 gives 60 ms.
    for (platform::FormTimer* animation : {&timers_.Timer5, &timers_.Timer7, &timers_.Timer8, &timers_.Timer9, &timers_.Timer10})
        animation->SetInterval(std::chrono::milliseconds(settings.DelayFactor * 20));
    setFocusPolicy(Qt::StrongFocus);
    // Only a locked show tells the platform that a screen saver is running.
    if (context.ShowLocked == -1) platform::SetScreenSaverRunning(this, true);
    engine_.show.UpdateRunning = 0;

    // With no primary screen the geometry is left as it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->geometry());
    ChooseFirstItem();
    showFullScreen();
}

void Form1::OpenConfiguration() {
    saver::SaverContext& context = engine_.saver;
    // With a projector file the About window is the configuration.
    if (context.settings.FlashMode == -1) {
        saver::MakeCaptions(context.Project);
        engine_.dialogs.about.Show(context);
        return;
    }
    // HideEffectsList 1 opens the options without the effects list.
    const dialogs::OptionsVariant variant =
        context.settings.HideEffectsList == 1 ? dialogs::OptionsVariant::OptionsNoEffects : dialogs::OptionsVariant::Options;
    engine_.dialogs.options.Show(engine_.dialogContext, variant);
}

// True while any top-level window other than this one is visible.
bool Form1::ConfigurationOpen() const {
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [this](const QWidget* window) { return window != this && window->isVisible(); });
}

// Clearing loaded_ first makes closeEvent treat the close as the program's own, so even a locked
// show closes.
void Form1::Unload() {
    loaded_ = false;
    close();
}

void Form1::closeEvent(QCloseEvent* event) {
    // Closed from outside the program (a window manager's close): to a locked show that is input,
    // which asks the password.
    if (loaded_ && engine_.saver.ShowLocked == -1 && engine_.saver.QuitFlag != -1) {
        event->ignore();
        exit_.RequestExit();
        EndWhenQuit();
        return;
    }
    // A close that gets this far ends the show and marks the window unloaded, so a second close
    // does not ask again.
    loaded_ = false;
    EndShow();
    QWidget::closeEvent(event);
}

}  // namespace show
