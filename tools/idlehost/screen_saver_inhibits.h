#pragma once
// The org.freedesktop.ScreenSaver inhibit calls: each Inhibit gives its caller a cookie, which
// holds the show off until UnInhibit takes it back or the caller leaves the bus.
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <functional>
#include <map>

class QDBusServiceWatcher;

namespace idlehost {

class ScreenSaverInhibits final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // changed is told the number of inhibits held, each time it changes.
    ScreenSaverInhibits(const QDBusConnection& bus, std::function<void(int)> changed);

public slots:
    Q_SCRIPTABLE uint Inhibit(const QString& application, const QString& reason);
    Q_SCRIPTABLE void UnInhibit(uint cookie);

private:
    void CallerLeft(const QString& caller);
    void Changed() { changed_(static_cast<int>(callers_.size())); }

    std::function<void(int)> changed_;
    QDBusServiceWatcher* watcher_;
    std::map<uint, QString> callers_;  // by cookie
    uint nextCookie_ = 1;
};

}  // namespace idlehost
