/*
 * Points XAUTHORITY at a sealed in-memory copy of the authority file that XauFileName names. A
 * copy the process already holds is left as it is, and any failure leaves the environment
 * unchanged.
 */
#include "platform/desktop/x_authority_copy.h"

#include "platform/files/whole_file.h"
#include "platform/runtime/file_descriptor.h"

#include <X11/Xauth.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kOwnCopy = "/proc/self/fd/";

bool WriteAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        // A write of zero bytes or an error stops the copy instead of looping.
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

void KeepXAuthorityAsItIs() {
    const char* const named = XauFileName();
    if (!named) return;
    const std::string file = named;
    // A name under /proc/self/fd whose descriptor carries seals is a copy made earlier, so a
    // program started again in the host's place does not copy it again.
    if (file.starts_with(kOwnCopy) && fcntl(std::atoi(file.c_str() + std::char_traits<char>::length(kOwnCopy)), F_GET_SEALS) > 0)
        return;
    const WholeFile cookies = ReadWholeFile(file);
    if (cookies.state != WholeFile::State::Read || cookies.bytes.empty()) return;
    // Not closed on exec: the host started again in its place and the shows it starts read it too.
    FileDescriptor copy(memfd_create("x-authority", MFD_ALLOW_SEALING));
    if (copy.Get() < 0 || !WriteAll(copy.Get(), cookies.bytes) ||
        fcntl(copy.Get(), F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0)
        return;
    // Release keeps the descriptor open for the rest of the process, which the /proc path needs.
    setenv("XAUTHORITY", (kOwnCopy + std::to_string(copy.Release())).c_str(), 1);
}

}  // namespace platform
