#include "platform/desktop/single_instance.h"

#include "platform/files/file_names.h"
#include "platform/files/windows_folder.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// FNV-1a: stable across builds, so two copies of one program compute the same name.
std::uint64_t StableHash(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

InstanceClaim::~InstanceClaim() {
    if (socket_ >= 0) close(socket_);
}

InstanceClaim& InstanceClaim::operator=(InstanceClaim&& other) noexcept {
    if (this != &other) {
        if (socket_ >= 0) close(socket_);
        socket_ = other.socket_;
        other.socket_ = -1;
    }
    return *this;
}

std::optional<InstanceClaim> ClaimSingleInstance() {
    const std::string program = ModuleFileName();
    const std::string identity = program + '\n' + WindowsFolderPath();
    char name[96];
    const std::string base = program.substr(program.find_last_of('/') + 1).substr(0, 40);
    const int length = std::snprintf(name, sizeof name, "%s-%u-%016llx", base.c_str(), static_cast<unsigned>(getuid()),
                                     static_cast<unsigned long long>(StableHash(identity)));

    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return InstanceClaim(-1);  // cannot tell: let this one run
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name, static_cast<std::size_t>(length));  // leading NUL: abstract name
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<std::size_t>(length));
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
        const bool taken = errno == EADDRINUSE;
        close(fd);
        if (taken) return std::nullopt;
        return InstanceClaim(-1);
    }
    return InstanceClaim(fd);
}

}  // namespace platform
