// Feeds any bytes to the extraction into a folder that already holds files, a link out of it and
// a folder under a picture's name: the first byte picks the landing, the answers to the replace
// questions and after how many files the extraction is stopped; the rest is the archive. Nothing
// outside the folder changes; a failed extraction leaves the folder as it was; a whole one adds
// nothing but the entries and their folders, removes nothing, changes no file it was refused, and
// writes no file that runs or is set-id.
#include "platform/files/zip_archive.h"
#include "tests/fuzz/fuzz_input.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Every entry under folder with its kind and bytes (a link by its target).
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink()) {
            files[name] = "link " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            files[name] = "folder";
        } else {
            std::ostringstream bytes;
            bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            files[name] = "file " + bytes.str();
        }
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes = fuzz::AsText(data, size);
    if (bytes.empty()) return 0;
    const auto choice = static_cast<std::uint8_t>(bytes[0]);
    bytes.remove_prefix(1);
    const fs::path folder = fs::path(fuzz::WindowsFolder()) / "extract";
    const fs::path target = folder / "target";
    const fs::path outside = folder / "outside";
    fs::remove_all(folder);
    fs::create_directories(target / "sub");
    fs::create_directories(target / "d.jpg");
    fs::create_directories(outside);
    fuzz::WriteFile((target / "a.jpg").string(), "the receiver's a");
    fuzz::WriteFile((target / "B.JPG").string(), "the receiver's b");
    fuzz::WriteFile((target / "sub/c.jpg").string(), "the receiver's c");
    fuzz::WriteFile((outside / "x.jpg").string(), "outside");
    fs::create_directory_symlink(outside, target / "link");
    const std::string archive = (folder / "archive.zip").string();
    fuzz::WriteFile(archive, bytes);

    std::string error;
    std::optional<platform::ZipReader> reader = platform::ZipReader::Open(archive, error);
    if (!reader) return 0;
    const std::map<std::string, std::string> before = Snapshot(target);
    const std::map<std::string, std::string> outsideBefore = Snapshot(outside);
    std::map<std::string, bool> answered;
    unsigned questions = 0, files = 0;
    platform::ZipExtraction how;
    how.landing = choice & 1 ? platform::ZipLanding::NameInFolder : platform::ZipLanding::OwnName;
    how.replace = [&](const std::string& name) {
        const bool yes = (choice >> (1 + questions++ % 4)) & 1;
        answered[name] = yes;
        return yes;
    };
    how.stopped = [&] { return (choice >> 5) != 0 && ++files > (choice >> 5); };
    const bool extracted = reader->ExtractTo(target.string(), {}, error, how);
    if (Snapshot(outside) != outsideBefore) std::abort();
    const std::map<std::string, std::string> after = Snapshot(target);
    if (!extracted && after != before) std::abort();
    if (extracted) {
        for (const auto& [name, kind] : before) {
            const auto now = after.find(name);
            if (now == after.end()) std::abort();  // nothing of the receiver's goes away
            if (const auto asked = answered.find(name); asked != answered.end() && !asked->second && now->second != kind)
                std::abort();
        }
        // What is new is an entry or a folder of one, and a file written is no program and not set-id.
        for (const auto& [name, kind] : after) {
            const auto was = before.find(name);
            struct stat info {};
            if (kind.starts_with("file ") && (was == before.end() || was->second != kind) &&
                (::lstat((target / name).c_str(), &info) != 0 || (info.st_mode & 07111) != 0))
                std::abort();
        }
        std::set<std::string> entries;
        for (const platform::ZipEntry& entry : reader->Entries())
            for (fs::path path = fs::path(entry.name).lexically_normal(); !path.empty(); path = path.parent_path())
                entries.insert(path.string());
        for (const auto& [name, kind] : after)
            if (!before.contains(name) && !entries.contains(name)) std::abort();
    }
    return 0;
}
