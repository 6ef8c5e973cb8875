#pragma once
// One web update: the image list of the source, then each file it names, into the image folder.
#include "update_source.h"

#include <filesystem>

namespace vexorin {

enum class UpdateOutcome { Complete, ListNotFetched, ListNotValid, FilesMissing };

// A text that is not an image list (a log-in page answered in its place) fetches nothing. A file
// that fails is left out and the run goes on with the next; the run is Complete only when the list
// was fetched and every file it names arrived.
UpdateOutcome RunUpdate(const UpdateSource& source, const std::filesystem::path& folder);

}  // namespace vexorin
