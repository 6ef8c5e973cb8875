/*
 * Acts on a running program from outside it, using only /proc, an abstract Unix socket and the X
 * server. AbstractNameOf matches a process's socket descriptors against the inodes in
 * /proc/net/unix, and TakeAbstractName keeps trying to bind that name until a deadline.
 * CloseConnectionsOf asks the X-Resource extension which clients a pid made and kills each one.
 * TakenServerRoom opens X connections until the server refuses one, and holds them until GiveBack.
 */
#include "tools/idlehost/tests/other_program_moves.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>

namespace idlehosttest {

namespace fs = std::filesystem;

std::string AbstractNameOf(pid_t pid) {
    std::vector<std::string> inodes;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        std::error_code error;
        const std::string link = fs::read_symlink(entry.path(), error).string();
        // A socket link reads "socket:[4242]"; dropping the eight leading characters and the
        // closing bracket leaves "4242", the inode as the table lists it.
        if (link.starts_with("socket:[")) inodes.push_back(link.substr(8, link.size() - 9));
    }
    std::ifstream table("/proc/net/unix");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream words(line);
        std::string word, inode, path;
        // Six columns come before the inode, which is followed by the path; a line with no path
        // leaves the path empty, and it never matches.
        for (int column = 0; column < 6; ++column) words >> word;
        words >> inode >> path;
        if (path.starts_with("@") && std::find(inodes.begin(), inodes.end(), inode) != inodes.end()) return path.substr(1);
    }
    return {};
}

int TakeAbstractName(const std::string& name, std::chrono::seconds within) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The first byte of sun_path stays zero from the value-initialisation, which makes the name
    // abstract; the length given to bind counts that byte and no terminator.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const auto deadline = std::chrono::steady_clock::now() + within;
    // Retries with no pause, and the deadline is checked only after a failed bind.
    while (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0)
        if (std::chrono::steady_clock::now() > deadline) {
            close(fd);
            return -1;
        }
    return fd;
}

int CloseConnectionsOf(Display* display, pid_t pid) {
    XResClientIdSpec every{0, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    if (XResQueryClientIds(display, 1, &every, &count, &values) != Success) return 0;
    int closed = 0;
    for (long i = 0; i < count; ++i) {
        if (XResGetClientIdType(&values[i]) != XRES_CLIENT_ID_PID || XResGetClientPid(&values[i]) != pid) continue;
        // Xlib's default GC, the client's first resource after its base.
        const auto& [owner, length, value] = values[i];
        XKillClient(display, owner.client | 1);
        ++closed;
    }
    XResClientIdsDestroy(count, values);
    XSync(display, False);
    return closed;
}

std::string ChangeName(const testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

void TakenServerRoom::Take() {
    for (;;) {
        xcb_connection_t* const connection = xcb_connect(display_.c_str(), nullptr);
        // The loop ends only at the first connection that fails; that one is disconnected rather
        // than kept, so taken_ holds only working connections.
        if (xcb_connection_has_error(connection)) return xcb_disconnect(connection);
        taken_.push_back(connection);
    }
}

void TakenServerRoom::GiveBack() {
    for (xcb_connection_t* connection : taken_) xcb_disconnect(connection);
    taken_.clear();
}

}  // namespace idlehosttest
