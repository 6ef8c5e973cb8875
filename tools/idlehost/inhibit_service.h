#pragma once
// The session bus's screen-saver inhibit, which browsers and video players use while they play:
// the host owns org.freedesktop.ScreenSaver when no other program does, and while any caller holds
// an inhibit no show starts. An inhibit ends with UnInhibit or when its caller's connection goes.
#include "platform/runtime/file_descriptor.h"

#include <atomic>
#include <memory>
#include <string>

class QThread;

namespace idlehost {

class InhibitService {
public:
    // The service on the session bus, answered on a thread of its own, which says on standard
    // error when there is no session bus; nothing, with the reason, when no thread can answer.
    static std::unique_ptr<InhibitService> Start(std::string& problem);
    ~InhibitService();
    InhibitService(const InhibitService&) = delete;
    InhibitService& operator=(const InhibitService&) = delete;

    // Readable when the inhibits have changed.
    int Fd() const { return changed_.Get(); }
    // Whether a caller holds an inhibit; takes what Fd has to say.
    bool Inhibited();

    // Called on the service's thread.
    void SetInhibits(int count);

private:
    InhibitService();

    platform::FileDescriptor changed_;
    std::atomic<int> inhibits_{0};
    std::unique_ptr<QThread> thread_;
};

}  // namespace idlehost
