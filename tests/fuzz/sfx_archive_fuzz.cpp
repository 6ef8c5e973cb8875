// Feeds any bytes to the self-extractor's reading of its own file: the volume trailer, the
// settings read from the first entry alone, the archive with its checks and settings, and the
// extraction of what passed them. Nothing it extracts may land outside the folder given.
#include "platform/files/file_volumes.h"
#include "wizard/core/installer_volumes.h"
#include "tests/fuzz/fuzz_input.h"
#include "tools/sfx/installer_read.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    if (bytes.size() >= platform::kVolumeTrailerSize) {
        const std::string_view tail = bytes.substr(bytes.size() - platform::kVolumeTrailerSize);
        if (const auto trailer = platform::DecodeVolumeTrailer(wizard::kInstallerVolumeMagic, tail); trailer && platform::EncodeVolumeTrailer(wizard::kInstallerVolumeMagic, *trailer) != tail)
            std::abort();
    }
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(fuzz::WindowsFolder()) / "sfx";
    const fs::path target = folder / "target";
    fs::remove_all(folder);
    fs::create_directories(target);
    const std::string installer = (folder / "installer").string();
    fuzz::WriteFile(installer, bytes);
    platform::ReadVolumeTrailer(wizard::kInstallerVolumeMagic, installer);
    sfx::ReadLeadingSettings(installer);
    std::string error;
    if (std::optional<sfx::OpenedInstaller> opened = sfx::ReadInstaller(installer, error)) {
        if (opened->reader.ExtractTo(target.string(), opened->PackageFiles(), error)) {
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                if (entry.path() != installer && !entry.path().string().starts_with(target.string())) std::abort();
        }
    }
    return 0;
}
