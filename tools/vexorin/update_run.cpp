#include "update_run.h"

#include "download.h"
#include "manifest.h"
#include "media_type.h"
#include "part_file.h"
#include "platform/runtime/ascii_case.h"
#include "room_check.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace vexorin {

namespace {

constexpr std::uint64_t kListMaxBytes = 4ull << 20;
constexpr std::uint64_t kFileMaxBytes = 200ull << 20;
constexpr long kFileTimeoutSeconds = 600;
// However many files the list names, the run ends: the engine waits 30 minutes at most.
constexpr std::chrono::seconds kRunBudget{30 * 60};

// The length the list gives is the file's: a longer body stops early, a shorter one is refused.
// So is a body that does not start as the kind of file its name says, at its first bytes.
// The file keeps the name the list gives, whichever spelling the server had it under.
FetchResult FetchFileAs(const UpdateSource& source, const std::filesystem::path& folder, const ManifestEntry& entry,
                        std::string_view webName, long timeoutSeconds) {
    PartFile part(folder);
    if (!part.Opened()) return FetchResult::Failed;
    std::string head;
    const auto keep = [&](std::string_view bytes) {
        if (head.size() < kMediaHeadBytes) {
            head.append(bytes.substr(0, kMediaHeadBytes - head.size()));
            if (head.size() == kMediaHeadBytes && !StartsAsItsKind(entry.name, head)) return false;
        }
        return part.Write(bytes);
    };
    const FetchResult fetched = Fetch(source.FileUrl(webName), {entry.length, timeoutSeconds}, keep);
    if (fetched != FetchResult::Fetched) return fetched;
    return part.Size() == entry.length && StartsAsItsKind(entry.name, head) && part.Commit(entry.name)
               ? FetchResult::Fetched
               : FetchResult::Failed;
}

// Lists spell names "A1.jpg" while packages hold "a1.jpg", and web servers tell them apart.
bool FetchFile(const UpdateSource& source, const std::filesystem::path& folder, const ManifestEntry& entry,
               long timeoutSeconds) {
    const FetchResult listed = FetchFileAs(source, folder, entry, entry.name, timeoutSeconds);
    const std::string lower = platform::AsciiLowerCase(entry.name);
    if (listed != FetchResult::NotFound || lower == entry.name) return listed == FetchResult::Fetched;
    return FetchFileAs(source, folder, entry, lower, timeoutSeconds) == FetchResult::Fetched;
}

}  // namespace

UpdateReport RunUpdate(const UpdateSource& source, const std::filesystem::path& folder) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kRunBudget;
    const auto secondsLeft = [deadline] {
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(deadline - Clock::now()).count();
        return std::min<long>(static_cast<long>(left), kFileTimeoutSeconds);
    };

    std::string list;
    const FetchResult listFetched = Fetch(source.ListUrl(), {kListMaxBytes, secondsLeft()}, [&list](std::string_view bytes) {
        list.append(bytes);
        return true;
    });
    if (listFetched != FetchResult::Fetched) return {UpdateOutcome::ListNotFetched, {}};
    const std::optional<std::vector<ManifestEntry>> entries = ParseManifest(list);
    if (!entries) return {UpdateOutcome::ListNotValid, {}};

    std::vector<ManifestEntry> fetched;
    std::copy_if(entries->begin(), entries->end(), std::back_inserter(fetched),
                 [](const ManifestEntry& entry) { return entry.length <= kFileMaxBytes; });
    if (const std::optional<RoomShortage> shortage = CheckRoom(folder, fetched))
        return {UpdateOutcome::NoRoom, "not enough free space in " + folder.lexically_normal().string() + ": the update needs " +
                                           std::to_string(shortage->needed) + " bytes, " +
                                           std::to_string(shortage->free) + " bytes are free"};

    bool allArrived = fetched.size() == entries->size();
    for (const ManifestEntry& entry : fetched) {
        const long timeoutSeconds = secondsLeft();
        const bool arrived = timeoutSeconds > 0 && FetchFile(source, folder, entry, timeoutSeconds);
        allArrived = allArrived && arrived;
    }
    return {allArrived ? UpdateOutcome::Complete : UpdateOutcome::FilesMissing, {}};
}

}  // namespace vexorin
