/*
 * Serves the ScreenSaver interface's Inhibit and UnInhibit as slots of a QObject on the bus. Each
 * cookie is stored with the bus name that called, and a service watcher follows every caller that
 * holds one. When a caller leaves the bus, all its cookies are dropped. Every change to the number
 * held is reported through changed_.
 */
#include "tools/idlehost/screen_saver_inhibits.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <algorithm>

namespace idlehost {

ScreenSaverInhibits::ScreenSaverInhibits(const QDBusConnection& bus, std::function<void(int)> changed)
    : changed_(std::move(changed)), watcher_(new QDBusServiceWatcher(this)) {
    watcher_->setConnection(bus);
    watcher_->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, &ScreenSaverInhibits::CallerLeft);
}

uint ScreenSaverInhibits::Inhibit(const QString&, const QString&) {
    const QString caller = message().service();
    watcher_->addWatchedService(caller);
    // Cookies are never 0, which callers take for "none".
    while (nextCookie_ == 0 || callers_.contains(nextCookie_)) ++nextCookie_;
    // The loop above has moved nextCookie_ past 0 and past every cookie still held, so after
    // wrapping past the largest uint no cookie in use is given out twice.
    const uint cookie = nextCookie_++;
    callers_.emplace(cookie, caller);
    Changed();
    return cookie;
}

// Only the caller that holds a cookie gives it back.
void ScreenSaverInhibits::UnInhibit(uint cookie) {
    const auto held = callers_.find(cookie);
    if (held == callers_.end() || held->second != message().service()) return;
    callers_.erase(held);
    if (std::none_of(callers_.begin(), callers_.end(), [&](const auto& entry) { return entry.second == message().service(); }))
        watcher_->removeWatchedService(message().service());
    Changed();
}

void ScreenSaverInhibits::CallerLeft(const QString& caller) {
    watcher_->removeWatchedService(caller);
    if (std::erase_if(callers_, [&](const auto& entry) { return entry.second == caller; }) > 0) Changed();
}

}  // namespace idlehost
