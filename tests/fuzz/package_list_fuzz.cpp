// Feeds any bytes to the reader of a package folder's list of the files an earlier build put
// there. A later build removes the names it gives, so each must be a bare file name of that
// folder: never a path, ".", "..", the list itself, or a name the list does not hold as a line.
#include "platform/files/path_checks.h"
#include "tests/fuzz/fuzz_input.h"
#include "wizard/core/build_folders.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    const std::string folder = fuzz::WindowsFolder() + "package/";
    std::filesystem::create_directories(folder);
    fuzz::WriteFile(folder + wizard::kPackageListFile, text);
    for (const std::string& name : wizard::EarlierPackageFiles(folder)) {
        if (name.empty() || name == "." || name == ".." || name == wizard::kPackageListFile ||
            name.find('/') != std::string::npos || name.find('\0') != std::string::npos || !platform::IsBareName(name))
            std::abort();
        const std::string line = "\n" + name + "\n";
        if (("\n" + std::string(text) + "\n").find(line) == std::string::npos) std::abort();
    }
    return 0;
}
