#pragma once
// The show window: its Load is the engine's start-up, its first paint starts the show.
#include "platform/desktop/input_hook.h"
#include "saver/show/engine.h"
#include "saver/show/exit_on_input.h"
#include "saver/show/flash_projector.h"
#include "saver/show/show_image_loading.h"
#include "saver/show/show_pictures.h"
#include "saver/show/show_timers.h"
#include "saver/show/transitions/transition_scope.h"
#include "saver/show/transitions/transition_state.h"
#include "saver/show/video_clips.h"

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace show {

struct FlyingConstants {
    std::int16_t growthPercent;
    std::int16_t levelDivisor;
};

// The Flying Images constants for a screen of this width in pixels.
FlyingConstants FlyingConstantsForWidth(int widthPixels);

// True when the show stays over every other window: always while it requires the password (its
// own update and projector windows then stand over it), else when nothing has to appear over it:
// no web update configured and no projector.
bool ShowIsTopmost(const saver::SettingsState& settings, bool passwordRequired);

// True when the first paint has to run the web update before the show.
bool WebUpdateDue(const saver::SettingsState& settings, const std::string& today);

class Form1 : public QWidget {
    Q_OBJECT

public:
    Form1(Engine& engine, std::string commandLine);

    // The start-up; afterwards the window is either shown or unloaded.
    void StartSaver();
    void ChangePassword();
    bool IsLoaded() const { return loaded_; }
    // True while a window that configuration mode opened is loaded; the program lives as long.
    bool ConfigurationOpen() const;

    // The show set-up after the settings are read: the window covers the screen; its first paint
    // starts the show.
    void SetUpShow();
    // Opens the one configuration window the settings call for.
    void OpenConfiguration();
    // The show's end, from input or from outside: the loop stops and the window unloads.
    void EndRun();

    // The composed screen: the black form with the frame over it.
    QImage Frame() const;

    ShowPictures& Pictures() { return pictures_; }
    ShowTimers& Timers() { return timers_; }
    TransitionState& Transitions() { return transition_; }
    FlashProjector& Flash() { return flash_; }
    ExitOnInput& ExitRules() { return exit_; }
    platform::InputHook& InputWatch() { return hook_; }

    // Opens the web-update window; the show waits until UpdateRunning is back to 0.
    std::function<void()> openUpdateWindow;
    // Sees each step of the display as it happens (tests).
    std::function<void(const std::string&)> observeStep;

    std::int16_t ShowPending = 0;
    std::int16_t UpdateChecked = 0;
    std::int16_t SavedCursorCount = 0;
    std::int16_t RetakePointer = 0;
    std::int32_t TickDelayTotal = 0;
    std::int16_t TickDelayStarted = 0;
    std::int16_t ImageSoundLoops = 0;
    std::int16_t AllSoundLoopRead = 0;
    std::int16_t DemoStarted = 0;
    // Until the start-up reads the screen: the constants of a width without its own.
    std::int16_t FlyingGrowthPercent = FlyingFields{}.FlyingGrowthPercent;
    std::int16_t FlyingLevelDivisor = FlyingFields{}.FlyingLevelDivisor;
    std::int32_t Picture2Left = 0;  // twips on the form
    std::int32_t Picture2Top = 0;
    std::optional<platform::ChildProcess> FlashProcess;
    std::int16_t PlayerStarted = 0;
    std::int16_t PointerIgnore = 0;
    QPoint SavedPointerPos;  // screen pixels

protected:
    void paintEvent(QPaintEvent* event) override;
    // An asked paint about to come takes what changed since it was asked for.
    bool event(QEvent* event) override;
    // The form shows no focus: taking or losing it repaints nothing.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Input on the web-update window is input to the show.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The settings in their fixed order; false when the start-up must end here.
    bool ReadSettings();
    void Unload();

    void RunShow();
    platform::Task StartShow();
    platform::Task ShowNextImageTick();
    // The next item after a finished clip, which has been closed: nothing to take out.
    platform::Task ShowNextAfterVideo();
    platform::Task SoundLoopTick();
    void EndShow();
    void EndWhenQuit();
    // While the web update runs its window covers the show: its keys, clicks and pointer moves go
    // to the exit rules as the frame's do.
    void TakeInputOf(QWidget* window);

    std::int16_t ChooseInType(std::int16_t& previousType);
    // Chooses the first item and its type before the window is up, and starts decoding it; not
    // when a web update or the projector comes first, nor in demo mode.
    void ChooseFirstItem();
    // Sets type to the demo's next one and loads it.
    platform::Task ShowDemoStep(std::int16_t& type);
    // The next item: the demo step, or the first item chosen or the next file of the folder,
    // loaded into Picture1. Sets type to the one to bring it in with. A locked show leaves out a
    // file that cannot be shown and takes the next.
    platform::Task NextItem(std::int16_t& type, std::string& name);
    // Loads the named item: a picture into Picture1; an AVI clip is opened now. loaded is false
    // for a picture that cannot be shown and an AVI clip that cannot be opened.
    platform::Task LoadItem(const std::string& name, std::int16_t type, bool& loaded);
    // Nothing is left that can be shown: the screen goes black and stays so until input ends the
    // show.
    void ShowNothing();
    // Sizes and centres the frame and brings the new picture in; a clip (opened now unless it is
    // an AVI) starts playing.
    platform::Task ShowPicture(std::int16_t type, const std::string& name);
    // Opens the named clip of the image folder in this window; opened says whether it did.
    platform::Task OpenClip(const std::string& name, bool& opened);
    // The timer of the item shown: the watch for a clip, the display timer for a picture.
    void SwitchItemTimer();
    void Step(const std::string& what);
    // Shows what the transitions drew, at most once a refresh, and only the areas they changed.
    void PresentFrame(const ChangedAreas& changed);
    // Asks for the paint of what changed since the last; while one is asked for and has not come,
    // the changes wait for it.
    void Present();
    // Hands what changed to the toolkit in one region.
    void UpdateUnshown();
    // Adds changed to what the next paint must show; all of the window once the frame has moved,
    // been resized, shown or hidden.
    void NoteChanges(const ChangedAreas& changed);
    // Where the frame lies on the form in pixels; empty while it is hidden.
    QRect FrameArea() const;
    // True when the event falls on the visible frame, which has handlers of its own.
    bool OnFrame(const QMouseEvent* event) const;
    ShowGeometry Geometry() const;

    Engine& engine_;
    std::string commandLine_;
    bool loaded_ = true;
    bool runEnded_ = false;
    bool nothingToShow_ = false;
    QTimer presentLate_;  // asks for the paint when no step has come by a while after the refresh
    std::optional<platform::EventScheduler::Milliseconds> presentedAt_;  // when the last paint was asked for
    bool paintAsked_ = false;  // a paint was asked for and has not come yet
    // What changed since the last paint was asked for, in the form's pixels: many small areas
    // are united once, where the toolkit would unite each with all the others.
    std::vector<QRect> unshown_;
    QRect shownFrame_;  // FrameArea() as that paint showed it
    ShowPictures pictures_;
    ShowTimers timers_;
    platform::InputHook hook_;
    FlashProjector flash_;  // after the timers: it runs Timer14 and Timer15
    ExitOnInput exit_;  // after the timers: it runs Timer13
    TransitionState transition_;
    TransitionScope scope_;
    VideoClipScope video_;
    // The first item as ChooseFirstItem chose it, until the show starts with it.
    struct FirstItem {
        std::int16_t type = 0;
        std::string name;
        std::shared_ptr<EarlyDecode> decode;
    };
    std::optional<FirstItem> firstItem_;
};

}  // namespace show
