/*
 * Tells whether an X server answers at the address DISPLAY names, by parsing it with
 * xcb_parse_display and trying a plain socket connect without speaking the X protocol. A host
 * starting with '/' is a socket path. An empty host or "unix" maps display N to /tmp/.X11-unix/XN,
 * tried first in the abstract namespace and then as a file. Any other host is tried over TCP on
 * port 6000 + N, across each address getaddrinfo returns.
 */
#include "tools/idlehost/display_server_listens.h"

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <netdb.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace idlehost {
namespace {

bool Accepts(const sockaddr* address, socklen_t length, int family) {
    const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool accepted = connect(fd, address, length) == 0;
    close(fd);
    return accepted;
}

// The local server listens on a path, and on Linux also under the same name in the abstract space.
bool LocalSocketAccepts(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    // The path must fit along with either the leading NUL of an abstract name or the terminating
    // NUL of a file path, hence >=.
    if (path.size() + offset >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // For "/tmp/.X11-unix/X0" (17 bytes), the abstract length is the offset + 1 + 17 and the file
    // length is the offset + 17 + 1.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    return Accepts(reinterpret_cast<const sockaddr*>(&address), length, AF_UNIX);
}

bool TcpPortAccepts(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool accepted = false;
    for (const addrinfo* entry = found; entry && !accepted; entry = entry->ai_next)
        accepted = Accepts(entry->ai_addr, entry->ai_addrlen, entry->ai_family);
    freeaddrinfo(found);
    return accepted;
}

}  // namespace

bool DisplayServerListens() {
    char* parsedHost = nullptr;
    int display = 0;
    // A null name makes xcb read DISPLAY. An unset or malformed value fails the parse and returns
    // false.
    if (!xcb_parse_display(nullptr, &parsedHost, &display, nullptr)) return false;
    const std::unique_ptr<char, decltype(&std::free)> owned(parsedHost, &std::free);
    const std::string host = parsedHost;
    if (!host.empty() && host.front() == '/') return LocalSocketAccepts(host, false);
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
        return LocalSocketAccepts(path, true) || LocalSocketAccepts(path, false);
    }
    // Display 1, for example, is tried on port 6001.
    return TcpPortAccepts(host, 6000 + display);
}

}  // namespace idlehost
