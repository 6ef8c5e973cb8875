/*
 * Answers what a side dialog needs to know about the file it holds. It builds the file's full path
 * and tells its media kind from the name's extension. It also says whether the name can key the
 * file's own texts and sounds, judged against the image files of its folder.
 */
#include "wizard/pages/page_image.h"

#include "platform/files/file_names.h"
#include "platform/files/folder_listing.h"
#include "platform/forms/message_box.h"
#include "platform/runtime/ascii_case.h"
#include "saverlib/image_list.h"

#include <algorithm>
#include <vector>

namespace wizard {

std::string PageImage::Path() const {
    // A folder that already ends in the separator is joined without adding another one, and an
    // empty folder yields the bare name.
    if (folder.empty() || folder.back() == platform::kPathSeparator) return folder + name;
    return folder + platform::kPathSeparator + name;
}

bool PageImage::IsVideo() const { return saver::IsVideoName(name); }
bool PageImage::IsPicture() const { return saver::IsPictureName(name); }
bool PageImage::IsProjector() const { return platform::EndsWithIgnoringAsciiCase(name, ".EXE"); }

bool PageImage::NameFitsKeys(KeyUse use) const {
    // A folder that cannot be listed counts as empty, so the name is judged only against itself.
    std::vector<std::string> media = platform::ListVisibleFiles(folder).value_or(std::vector<std::string>{});
    std::erase_if(media, [](const std::string& file) { return !saver::IsImageFileName(file); });
    // The name is added when the filtered listing lacks it, for example a projector that the image
    // filter drops, so the file itself is always among the names judged.
    if (std::find(media.begin(), media.end(), name) == media.end()) media.push_back(name);
    const std::vector<std::string> unfit = NamesUnfitForKeys(media, use);
    return std::find(unfit.begin(), unfit.end(), name) == unfit.end();
}

bool PageImage::NameFitsKeysOrSay(KeyUse use) const {
    if (NameFitsKeys(use)) return true;
    platform::ShowMessage("The name of " + Path() + " cannot carry texts or sounds of its own; rename the file first.",
                          platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    return false;
}

}  // namespace wizard
