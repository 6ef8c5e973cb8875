// The cost of reading settings one key at a time, against the bare cost of reading the file's
// bytes as often: the ratio is the profile layer's own overhead.
#include "platform/files/profile_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each iteration of both benches makes this many reads, so their items-per-second figures can be
// compared directly.
constexpr int kKeyCount = 200;

// The number is padded to three digits: 7 gives "Key007" and 199 gives "Key199". The 16-character
// buffer holds that and its terminator.
std::string KeyName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "Key%03d", i);
    return name;
}

// A settings file of kKeyCount keys in one section, removed with the object.
class SettingsFile {
public:
    SettingsFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "profile-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        path_ = folder_ + "/settings.ini";
        // The stream is local to the constructor, so the file is flushed and closed before any
        // bench reads it. Lines end in CRLF, and an [Other] section comes before [MAIN]. Key 2,
        // for example, is written as "Key002= 74 some text of the value".
        std::ofstream out(path_, std::ios::binary);
        out << "; generated settings\r\n[Other]\r\nUnused=1\r\n\r\n[MAIN]\r\n";
        for (int i = 0; i < kKeyCount; ++i) out << KeyName(i) << "= " << i * 37 << " some text of the value\r\n";
    }
    ~SettingsFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

void ReadAllKeysThroughProfile(benchmark::State& state) {
    const SettingsFile file;
    std::vector<std::string> keys;
    for (int i = 0; i < kKeyCount; ++i) keys.push_back(KeyName(i));
    for (auto _ : state) {
        // Every key is its own call through the profile layer, so each of the 200 calls pays the
        // layer's whole lookup. DoNotOptimize keeps the result from being discarded.
        for (const std::string& key : keys) benchmark::DoNotOptimize(platform::ReadProfileString("main", key, 81, file.Path()));
    }
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(ReadAllKeysThroughProfile);

void ReadFileBytesAsOften(benchmark::State& state) {
    const SettingsFile file;
    std::string bytes;
    for (auto _ : state) {
        for (int i = 0; i < kKeyCount; ++i) {
            // The file is opened, read and closed once per key, matching the profile bench's 200
            // lookups. The file is a few kilobytes, so one read of up to 64 KiB takes it whole. A
            // negative count leaves bytes empty rather than resized to a negative size.
            const int fd = open(file.Path().c_str(), O_RDONLY | O_CLOEXEC);
            bytes.resize(64 * 1024);
            const ssize_t count = read(fd, bytes.data(), bytes.size());
            close(fd);
            bytes.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(ReadFileBytesAsOften);

}  // namespace
