/*
 * Totals the bytes of the image folder's shown picture and video files into the build state, adds
 * the sounds and support files unless the package is images-only, and turns the sum into a floppy
 * count.
 */
#include "wizard/core/disk_estimate.h"

#include "platform/files/folder_listing.h"
#include "saverlib/image_list.h"
#include "wizard/core/sound_list.h"

#include <algorithm>
#include <limits>

namespace wizard {

std::int32_t EstimateDiskCount(WizardContext& wizard, const std::string& folder) {
    BuildState& build = wizard.build;
    build.ImageBytes = 0;
    std::int16_t count = 0;
    // A folder that cannot be listed counts as empty, so ImageCount and ImageBytes become zero.
    const auto listing = platform::ListVisibleFileSizes(folder).value_or(std::vector<platform::ListedFile>{});
    for (const platform::ListedFile& file : saver::ShownImageFiles(listing)) {
        build.ImageBytes += file.bytes;
        ++count;
    }
    build.ImageCount = count;
    std::int64_t total = build.ImageBytes;
    if (wizard.settings.ImagesOnly == 0) total += TotalSoundBytes(wizard.sound) + wizard.startup.SupportFileSize;
    // For example, 3,000,000 bytes give 2 + 1 = 3 disks. The clamp keeps a huge total inside
    // int32.
    return static_cast<std::int32_t>(std::min<std::int64_t>(total / kFloppyBytes + 1, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace wizard
