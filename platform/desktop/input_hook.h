#pragma once
// A watch on the whole desktop's input: every key press, button press and pointer move, wherever
// it happens and whichever window has the focus or the grabs. It reads the X server's raw device
// events on a connection of its own, and looks at the pointer's place between them, since a move
// that no device made (a warp, a remote desktop's) raises no raw event.
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <memory>
#include <optional>

class QSocketNotifier;
struct _XDisplay;

namespace platform {

class InputHook : public QObject {
    Q_OBJECT

public:
    explicit InputHook(QObject* parent = nullptr);
    ~InputHook() override;

    // Starts reporting; false (and nothing watched) without an X display or its input extension.
    bool Start();
    // Stops reporting; also from inside a report.
    void Stop();
    bool Running() const { return display_ != nullptr; }

signals:
    void KeyOrButton();
    // The pointer's position on the screen after a move, in pixels.
    void PointerMoved(int x, int y);

private:
    void ReadEvents();
    std::optional<QPoint> PointerPlace() const;
    // Reports the pointer's place when it differs from the last one reported or seen.
    void CheckPointer();

    _XDisplay* display_ = nullptr;
    int extensionOpcode_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer pointerCheck_;
    QPoint lastPointer_;
};

}  // namespace platform
