#pragma once
// One web update: the image list of the source, then each file it names, into the image folder.
#include "update_source.h"

#include <filesystem>

namespace vexorin {

// A file that fails is left out and the run goes on with the next. False when the list itself
// could not be fetched.
bool RunUpdate(const UpdateSource& source, const std::filesystem::path& folder);

}  // namespace vexorin
