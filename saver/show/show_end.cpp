// How the show ends: input on its windows asks the exit rules, and the stop flag unloads it.
#include "platform/desktop/pointer_display.h"
#include "platform/desktop/saver_running.h"
#include "platform/media/media_commands.h"
#include "saver/dialogs/int_upd_status_window.h"
#include "saver/show/form1.h"
#include "saverlib/sound_playback.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <chrono>

namespace show {

using namespace std::chrono_literals;

void Form1::EndWhenQuit() {
    if (engine_.saver.QuitFlag == -1) EndRun();
}

void Form1::EndRun() {
    engine_.saver.QuitFlag = -1;
    if (runEnded_) return;
    runEnded_ = true;
    // An update still waiting ends with the show: its program is ended, its marker taken away.
    engine_.dialogs.intUpdStatus.Unload();
    for (platform::FormTimer* timer : {&timers_.Timer3, &timers_.Timer4, &timers_.Timer5, &timers_.Timer7,
                                       &timers_.Timer8, &timers_.Timer9, &timers_.Timer10, &timers_.Timer12})
        timer->SetEnabled(false);
    timers_.Timer1.SetInterval(1ms);
    timers_.Timer1.SetEnabled(true);
}

void Form1::EndShow() {
    if (engine_.saver.QuitFlag != -1) return;
    std::string ignored;
    platform::SendMediaCommand("Close VidClip", ignored, 128);
    while (platform::ShowCursor(false) >= SavedCursorCount) {
    }
    while (platform::ShowCursor(true) < SavedCursorCount) {
    }
    platform::SetScreenSaverRunning(this, false);
    saver::StopSoundFile(engine_.saver, -1, -1);
    // Also when the show ended from outside, never through the input rules.
    if (engine_.saver.settings.FlashMode == -1) flash_.EndFlashShow();
}

bool Form1::OnFrame(const QMouseEvent* event) const {
    return FrameArea().contains(event->position().toPoint());
}

// The form sees every key first; the frame, which holds the focus, ends the show in any mode.
void Form1::keyPressEvent(QKeyEvent*) {
    exit_.ExitOnKey();
    exit_.RequestExit();
    EndWhenQuit();
}

void Form1::mouseReleaseEvent(QMouseEvent* event) {
    if (OnFrame(event))
        exit_.RequestExit();
    else
        exit_.ExitOnClick();
    EndWhenQuit();
}

void Form1::TakeInputOf(QWidget* window) {
    QList<QWidget*> parts = window->findChildren<QWidget*>();
    parts.append(window);
    for (QWidget* part : parts) {
        part->setMouseTracking(true);
        part->installEventFilter(this);
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            exit_.RequestExit();
            break;
        case QEvent::MouseMove:
            exit_.Picture2MouseMove(static_cast<QMouseEvent*>(event)->globalPosition());
            break;
        default:
            return QWidget::eventFilter(watched, event);
    }
    EndWhenQuit();
    return true;
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    if (OnFrame(event))
        exit_.Picture2MouseMove(event->globalPosition());
    else
        exit_.ExitOnPointerMove(event->globalPosition());
    EndWhenQuit();
}

}  // namespace show
