/*
 * Runs the test server on one thread. The constructor binds a listening socket to a loopback port
 * and starts Serve, which accepts connections one by one, hands each to Answer and closes it.
 * Answer records each readable request path under mutex_, so RequestedPaths can copy the list from
 * the test's thread. It then sends the body or a 404 with Content-Length and Connection: close.
 * For a stalled path it sends half the body and blocks on stopping_ until the destructor sets
 * stopped_, which also holds back every later connection.
 */
#include "local_web_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <stdexcept>

namespace vexorin {

namespace {

constexpr std::size_t kMaxRequestBytes = 16 * 1024;

void SendAll(int connection, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

// The path of "GET <path> HTTP/1.1", or "" when the request cannot be read.
std::string ReadRequestPath(int connection) {
    std::string request;
    char buffer[1024];
    // Reads until the blank line that ends the headers, or until at least kMaxRequestBytes are
    // held. A peer that closes first gives an empty path and gets no answer.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return "";
        request.append(buffer, static_cast<std::size_t>(n));
    }
    if (!request.starts_with("GET ")) return "";
    // With no space after the path, find gives npos and substr takes the rest of the request.
    return request.substr(4, request.find(' ', 4) - 4);
}

}  // namespace

LocalWebServer::LocalWebServer(std::map<std::string, std::string> bodies, std::set<std::string> stalled)
    : bodies_(std::move(bodies)), stalled_(std::move(stalled)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener_ >= 0) close(listener_);
        throw std::runtime_error("no local listening socket");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread(&LocalWebServer::Serve, this);
}

// Shutting the listener down ends the blocked accept, and with it the thread.
LocalWebServer::~LocalWebServer() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    // Shutdown makes the blocked accept4 fail, so Serve returns and join can finish. Close comes
    // only after join, so the descriptor cannot be reused while the thread still holds it.
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
}

std::string LocalWebServer::Address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LocalWebServer::RequestedPaths() const {
    const std::lock_guard lock(mutex_);
    return requested_;
}

void LocalWebServer::Serve() {
    for (;;) {
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0 && errno == EINTR) continue;
        if (connection < 0) return;
        Answer(connection);
        close(connection);
    }
}

void LocalWebServer::Answer(int connection) {
    const std::string path = ReadRequestPath(connection);
    if (path.empty()) return;
    {
        const std::lock_guard lock(mutex_);
        requested_.push_back(path);
    }
    const auto found = bodies_.find(path);
    // A path with no body still gets its short text, sent with its exact length.
    const std::string body = found != bodies_.end() ? found->second : "not here";
    const bool stalls = stalled_.contains(path);
    SendAll(connection, std::string(found != bodies_.end() ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                            "\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + (stalls ? body.substr(0, body.size() / 2) : body));
    if (!stalls) return;
    std::unique_lock lock(mutex_);
    stopping_.wait(lock, [this] { return stopped_; });
}

}  // namespace vexorin
