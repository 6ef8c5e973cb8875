#pragma once
// What the fuzz targets share: the input as text, and the Windows folder for the readers that
// take their input from a file. That folder must be one of the fuzzer's own (scripts/fuzz.sh
// sets WINDIR), never the user's.
#include "platform/files/windows_folder.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::string WindowsFolder() {
    const char* chosen = std::getenv(platform::kWindowsFolderVariable);
    if (!chosen || !*chosen) std::abort();
    return platform::GetWindowsDirectory();
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
