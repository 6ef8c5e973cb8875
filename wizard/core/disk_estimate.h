#pragma once
// How many floppies a package of the image folder would fill: the pictures and clips, the
// chosen sounds and the support files.
#include "wizard/core/wizard_state.h"

#include <cstdint>
#include <string>

namespace wizard {

inline constexpr std::int64_t kFloppyBytes = 1440000;

// Counts the first 200 picture and video files of folder (listing order) into build.ImageCount
// and their bytes into build.ImageBytes; the result is the total \ kFloppyBytes + 1, of the
// pictures alone for an images-only package. folder ends in a separator.
std::int32_t EstimateDiskCount(WizardContext& wizard, const std::string& folder);

}  // namespace wizard
