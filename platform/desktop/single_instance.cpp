#include "platform/desktop/single_instance.h"

#include "platform/files/file_names.h"
#include "platform/files/windows_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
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

// A socket of this process bound to the name (size bytes of address) and kept across a start of
// another program (not closed on exec): the claim of the program this process ran before.
int OwnSocketBoundTo(const sockaddr_un& address, socklen_t size) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        const int fd = std::atoi(name.c_str());
        sockaddr_un bound{};
        socklen_t boundSize = sizeof bound;
        if (!(fcntl(fd, F_GETFD) & FD_CLOEXEC) && getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundSize) == 0 &&
            boundSize == size &&
            std::memcmp(&bound, &address, size) == 0)
            return fd;
    }
    return -1;
}

}  // namespace

InstanceClaim::~InstanceClaim() {
    if (socket_ >= 0) close(socket_);
}

void InstanceClaim::KeepAcrossReplace() const {
    if (socket_ >= 0) fcntl(socket_, F_SETFD, 0);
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
        if (!taken) return InstanceClaim(-1);
        const int own = OwnSocketBoundTo(address, size);
        if (own < 0) return std::nullopt;
        fcntl(own, F_SETFD, FD_CLOEXEC);  // the shows it starts do not hold it
        return InstanceClaim(own);
    }
    return InstanceClaim(fd);
}

}  // namespace platform
