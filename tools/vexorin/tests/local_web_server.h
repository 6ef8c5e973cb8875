#pragma once
// A small HTTP server on 127.0.0.1 for the tests: it answers GET with the bodies it was given and
// 404 for any other path, one request per connection, until it is destroyed. A stalled path sends
// half its body and then nothing more until the server goes.
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vexorin {

class LocalWebServer {
public:
    // path ("/pics/a.jpg") -> body
    explicit LocalWebServer(std::map<std::string, std::string> bodies, std::set<std::string> stalled = {});
    ~LocalWebServer();
    LocalWebServer(const LocalWebServer&) = delete;
    LocalWebServer& operator=(const LocalWebServer&) = delete;

    std::string Address(const std::string& path) const;  // "http://127.0.0.1:port" + path
    std::vector<std::string> RequestedPaths() const;

private:
    void Serve();
    void Answer(int connection);

    const std::map<std::string, std::string> bodies_;
    const std::set<std::string> stalled_;
    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::vector<std::string> requested_;
    std::thread thread_;
};

}  // namespace vexorin
