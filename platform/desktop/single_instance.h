#pragma once
// The toolkit's "previous instance" test: one running copy of a program file per Windows folder.
#include <optional>

namespace platform {

// Held for the life of the process; the claim ends with the object or the process.
class InstanceClaim {
public:
    explicit InstanceClaim(int socket) : socket_(socket) {}
    InstanceClaim(InstanceClaim&& other) noexcept : socket_(other.socket_) { other.socket_ = -1; }
    InstanceClaim& operator=(InstanceClaim&& other) noexcept;
    InstanceClaim(const InstanceClaim&) = delete;
    ~InstanceClaim();
    // The claim stays with the process when it replaces its program (ReplaceProcess); the new
    // program's ClaimSingleInstance takes it up.
    void KeepAcrossReplace() const;

private:
    int socket_;
};

// Nothing when another process of this program file, with the same Windows folder, holds the claim;
// one this process holds already (kept across ReplaceProcess) is its own.
// The claim is an abstract socket name, so it creates no file and dies with its process.
std::optional<InstanceClaim> ClaimSingleInstance();

}  // namespace platform
