// Feeds any bytes to the joining of a spanned installer: the first byte tells how many volumes
// the rest is cut into, each next byte pair how long the next one is. A joined file is never
// longer than the set says, and nothing is written beside the volumes but the joined file.
#include "platform/files/file_volumes.h"
#include "wizard/core/installer_volumes.h"
#include "tests/fuzz/fuzz_input.h"
#include "tools/sfx/volume_join.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace {

// Gives every disk asked for a few times, then cancels.
class Disks : public setup::UserDialog {
public:
    bool AskFolder(const setup::FolderQuestion&, std::string&, const setup::FolderCheck&) override { return false; }
    bool Confirm(const std::string&) override { return false; }
    bool Prompt(const std::string&) override { return ++requests_ < 8; }
    void Tell(const std::string&, bool) override {}

private:
    int requests_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    std::string_view bytes = fuzz::AsText(data, size);
    if (bytes.empty()) return 0;
    const std::size_t volumes = 1 + static_cast<std::uint8_t>(bytes[0]) % 4;
    bytes.remove_prefix(1);
    const fs::path folder = fs::path(fuzz::WindowsFolder()) / "volumes";
    fs::remove_all(folder);
    fs::create_directories(folder / "disk");
    for (std::size_t i = 1; i <= volumes; ++i) {
        std::size_t length = bytes.size();
        if (i < volumes && bytes.size() >= 2) {
            length = std::min(bytes.size() - 2, static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[0]) << 8 |
                                                                          static_cast<std::uint8_t>(bytes[1])));
            bytes.remove_prefix(2);
        }
        const std::string name = i == 1 ? "set.exe" : "set.00" + std::to_string(i);
        fuzz::WriteFile((folder / "disk" / name).string(), bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    const std::string first = (folder / "disk" / "set.exe").string();
    const std::string joined = (folder / "joined").string();
    Disks disks;
    std::string error;
    if (sfx::JoinVolumes(first, joined, disks, error) == sfx::JoinOutcome::Joined) {
        const std::optional<platform::VolumeTrailer> trailer = platform::ReadVolumeTrailer(wizard::kInstallerVolumeMagic, first);
        if (!trailer || fs::file_size(joined) != trailer->totalSize) std::abort();
    }
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path() != folder / "disk" && entry.path() != joined) std::abort();
    return 0;
}
