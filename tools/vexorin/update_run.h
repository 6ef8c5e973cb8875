#pragma once
// One web update: the image list of the source, then each file it names, into the image folder.
#include "update_source.h"

#include <filesystem>
#include <string>

namespace vexorin {

enum class UpdateOutcome { Complete, ListNotFetched, ListNotValid, FilesMissing, NoRoom };

struct UpdateReport {
    UpdateOutcome outcome = UpdateOutcome::Complete;
    std::string problem;  // one line, for NoRoom
};

// A text that is not an image list (a log-in page answered in its place) fetches nothing, and so
// does a list whose files the folder's disk has no room for. A file that fails is left out and the
// run goes on with the next; the run is Complete only when the list was fetched and every file it
// names arrived.
UpdateReport RunUpdate(const UpdateSource& source, const std::filesystem::path& folder);

}  // namespace vexorin
