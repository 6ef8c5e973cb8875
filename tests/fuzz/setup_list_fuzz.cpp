// Feeds any bytes to the setup program as a package's setup.lst: whatever it takes to install
// names a plain file in one of its two folders, and every program-group item starts an installed
// program or opens a web address.
#include "platform/files/path_checks.h"
#include "saverlib/web_address.h"
#include "tests/fuzz/fuzz_input.h"
#include "tools/setup/setup_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::WindowsFolder() + "/setup.lst";
    fuzz::WriteFile(path, fuzz::AsText(data, size));
    const std::optional<setup::SetupList> list = setup::ReadSetupList(path);
    if (!list) std::abort();
    for (const setup::ListedFile& file : list->files)
        if (!platform::IsBareName(file.name)) std::abort();
    for (const setup::GroupItem& item : list->items) {
        const bool program = item.program && platform::IsBareName(item.program->name);
        if (program == !item.address.empty() || (!program && !saver::IsWebAddress(item.address))) std::abort();
    }
    return 0;
}
