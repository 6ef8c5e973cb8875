#include "update_run.h"

#include "download.h"
#include "manifest.h"
#include "part_file.h"

#include <algorithm>
#include <chrono>

namespace vexorin {

namespace {

constexpr std::uint64_t kListMaxBytes = 4ull << 20;
constexpr std::uint64_t kFileMaxBytes = 200ull << 20;
constexpr long kFileTimeoutSeconds = 600;
// However many files the list names, the run ends: the engine waits 30 minutes at most.
constexpr std::chrono::seconds kRunBudget{30 * 60};

// The length the list gives is the file's: a longer body stops early, a shorter one is refused.
bool FetchFile(const UpdateSource& source, const std::filesystem::path& folder, const ManifestEntry& entry,
               long timeoutSeconds) {
    PartFile part(folder);
    if (!part.Opened()) return false;
    const bool fetched = Fetch(source.FileUrl(entry.name), {entry.length, timeoutSeconds},
                               [&part](std::string_view bytes) { return part.Write(bytes); });
    return fetched && part.Size() == entry.length && part.Commit(entry.name);
}

}  // namespace

bool RunUpdate(const UpdateSource& source, const std::filesystem::path& folder) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kRunBudget;
    const auto secondsLeft = [deadline] {
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(deadline - Clock::now()).count();
        return std::min<long>(static_cast<long>(left), kFileTimeoutSeconds);
    };

    std::string list;
    const bool listFetched = Fetch(source.ListUrl(), {kListMaxBytes, secondsLeft()}, [&list](std::string_view bytes) {
        list.append(bytes);
        return true;
    });
    if (!listFetched) return false;

    for (const ManifestEntry& entry : ParseManifest(list)) {
        const long timeoutSeconds = secondsLeft();
        if (timeoutSeconds <= 0) break;
        if (entry.length <= kFileMaxBytes) FetchFile(source, folder, entry, timeoutSeconds);
    }
    return true;
}

}  // namespace vexorin
