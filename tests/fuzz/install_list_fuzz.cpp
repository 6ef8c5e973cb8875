// Feeds any bytes to the uninstaller as a saver's install list: a list it takes is written back as
// one that reads the same, and what passes its checks lies in the saver's folders, with backups
// and kept files only from that saver's own backup folder.
#include "platform/files/path_checks.h"
#include "tests/fuzz/fuzz_input.h"
#include "tools/setup/install_record.h"
#include "tools/setup/install_scope.h"

#include <filesystem>

namespace {

bool SameFiles(const setup::InstallRecord& a, const setup::InstallRecord& b) {
    if (a.files.size() != b.files.size() || a.folders != b.folders || a.saver != b.saver || a.appFolder != b.appFolder) return false;
    for (std::size_t i = 0; i < a.files.size(); ++i)
        if (a.files[i].path != b.files[i].path || a.files[i].content != b.files[i].content || a.files[i].backup != b.files[i].backup ||
            a.files[i].kept != b.files[i].kept)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WindowsFolder();
    std::filesystem::create_directories(setup::InstallRecordFolder());
    const std::string path = setup::InstallRecordPath("Sea");
    fuzz::WriteFile(path, fuzz::AsText(data, size));
    const std::optional<setup::InstallRecord> record = setup::ReadInstallRecord(path);
    if (!record) return 0;
    if (record->saver != "Sea") std::abort();
    if (!setup::WriteInstallRecord(path, *record)) std::abort();
    const std::optional<setup::InstallRecord> again = setup::ReadInstallRecord(path);
    if (!again || !SameFiles(*record, *again)) std::abort();

    const setup::InstallScope scope = setup::ScopeOf(*record);
    for (const setup::InstalledFile& file : setup::Checked(*record).files) {
        if (!setup::InScope(scope, file.path)) std::abort();
        for (const std::string& aside : {file.backup, file.kept})
            if (!aside.empty() && !setup::OwnBackup("Sea", aside)) std::abort();
    }
    return 0;
}
