/*
 * Decides which files of the image folder the show uses and in what order. BuildImageList fills
 * the fixed Names array of the context's ImageListState from ImageDir, falling back to WindowsDir,
 * and sorts it with SortsBefore. NextImage builds the list on its first call, then hands out one
 * bare name per step by moving Position forward or by picking at random. DropImage takes a name
 * out and moves Position so the walk stays on course. ShownImageFiles and CountImageFiles apply
 * the same extension test to whole listings.
 */
#include "saverlib/image_list.h"

#include "platform/files/folder_listing.h"
#include "platform/forms/message_box.h"
#include "platform/runtime/ascii_case.h"
#include "saverlib/random_numbers.h"

#include <QString>
#include <algorithm>
#include <limits>
#include <span>
#include <string_view>
#include <tuple>

namespace saver {

namespace {

constexpr std::string_view kPictureEndings[] = {".JPG", ".JPEG", ".BMP", ".GIF"};
constexpr std::string_view kVideoEndings[] = {".AVI", ".MOV", ".MPG"};

bool EndsInOneOf(std::string_view name, std::span<const std::string_view> endings) {
    return std::any_of(endings.begin(), endings.end(),
                       [&](std::string_view ending) { return platform::EndsWithIgnoringAsciiCase(name, ending); });
}

// Names that are not valid UTF-8 can meet in one UTF-16 form; their bytes then keep the order total.
bool SortsBefore(const std::string& a, const std::string& b) {
    const std::u16string a16 = QString::fromStdString(a).toStdU16String();
    const std::u16string b16 = QString::fromStdString(b).toStdU16String();
    return std::tie(a16, a) < std::tie(b16, b);
}

}  // namespace

bool IsImageFileName(std::string_view name) { return IsPictureName(name) || IsVideoName(name); }

bool IsPictureName(std::string_view name) { return EndsInOneOf(name, kPictureEndings); }

bool IsVideoName(std::string_view name) { return EndsInOneOf(name, kVideoEndings); }

std::vector<platform::ListedFile> ShownImageFiles(const std::vector<platform::ListedFile>& listing) {
    std::vector<platform::ListedFile> shown;
    for (const platform::ListedFile& file : listing) {
        // Stops at the first kMaxImages matches, in the listing's own order; later files are never
        // looked at.
        if (shown.size() == static_cast<std::size_t>(kMaxImages)) break;
        if (IsImageFileName(file.name)) shown.push_back(file);
    }
    return shown;
}

std::size_t CountImageFiles(const std::string& folder) {
    // No cap here, unlike the show's list, so a folder of 250 images counts 250 though the show
    // asks for only 200.
    const auto all = platform::ListVisibleFiles(folder, IsImageFileName, std::numeric_limits<std::size_t>::max());
    return all ? all->size() : 0;
}

void NextImage(SaverContext& context, std::string& name) {
    ImageListState& images = context.images;
    const bool randomOrder = context.settings.ImgOrder == kRandomOrder;
    // Built is set before the build, so later calls never build again, even when the list came out
    // empty.
    if (images.Built == 0) {
        images.Built = -1;
        BuildImageList(context);
        if (randomOrder && images.ImageCount > 0) {
            images.Position = RandomBetween(context.random, 0, static_cast<std::int16_t>(images.ImageCount - 1));
            name = images.Names[images.Position];
            return;
        }
    }
    if (randomOrder) {
        // With no files or one, Names[0] is returned: the single name, or the empty entry.
        if (images.ImageCount <= 1) {
            name = images.Names[0];
            return;
        }
        // The same file never comes twice in a row.
        const std::int16_t previous = images.Position;
        do {
            images.Position = RandomBetween(context.random, 0, static_cast<std::int16_t>(images.ImageCount - 1));
        } while (images.Position == previous);
        name = images.Names[images.Position];
        return;
    }
    // A single file is no title: it is shown again rather than the empty entry after it.
    if (images.Position >= images.ImageCount)
        images.Position = context.settings.SkipTitleImage != 0 && images.ImageCount > 1 ? 1 : 0;
    name = images.Names[images.Position];
    ++images.Position;
}

void BuildImageList(SaverContext& context) {
    SettingsState& settings = context.settings;
    ImageListState& images = context.images;
    // The first kMaxImages by name, as the wizard packs them.
    const auto firstImages = [](const std::string& folder) { return platform::ListVisibleFiles(folder, IsImageFileName, kMaxImages); };
    std::optional<std::vector<std::string>> listing = firstImages(settings.ImageDir);
    // The fallback is written back to settings.ImageDir, so callers that put ImageDir in front of
    // a name use WindowsDir too.
    if (!listing) {
        platform::ShowMessage(settings.ImageDir + " can not be accessed; using " + settings.WindowsDir);
        settings.ImageDir = settings.WindowsDir;
        listing = firstImages(settings.ImageDir);
    }
    // Every slot is emptied first, so no name from an earlier build lingers past the new
    // ImageCount.
    images.Names = {};
    images.ImageCount = 0;
    if (listing)
        for (std::string& fileName : *listing) images.Names[images.ImageCount++] = std::move(fileName);
    if (images.ImageCount > 0) {
        SortImageList(images);
    } else {
        platform::ShowMessage("No image files available in " + settings.ImageDir);
        EndShowOnFault(context);
    }
}

void DropImage(ImageListState& images, const std::string& name) {
    const auto used = images.Names.begin() + images.ImageCount;
    const auto found = std::find(images.Names.begin(), used, name);
    if (found == used) return;
    const auto index = static_cast<std::int16_t>(found - images.Names.begin());
    // Later names move down one slot and the freed last slot is cleared. Position moves back only
    // when the dropped entry came before it. With A B C D and Position 2 (next C), dropping A
    // leaves B C D at Position 1, still next C. Dropping C keeps Position 2, which is now D.
    std::rotate(found, found + 1, used);
    images.Names[static_cast<std::size_t>(--images.ImageCount)].clear();
    if (index < images.Position) --images.Position;
}

void SortImageList(ImageListState& images) {
    std::sort(images.Names.begin(), images.Names.begin() + images.ImageCount, SortsBefore);
}

}  // namespace saver
