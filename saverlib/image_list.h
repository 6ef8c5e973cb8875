#pragma once
// The show walks the files of the image folder in name order or at random, one per display step.
#include "platform/files/folder_listing.h"
#include "saverlib/image_list_state.h"
#include "saverlib/saver_context.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace saver {

// ImgOrder: 1 in name order, 2 at random.
inline constexpr std::int16_t kRandomOrder = 2;

// A picture or video file by its extension (.JPG .JPEG .BMP .GIF .AVI .MOV .MPG, any case).
bool IsImageFileName(std::string_view name);
// A picture: a name ending ".JPG", ".JPEG", ".BMP" or ".GIF" in any case.
bool IsPictureName(std::string_view name);
// A video clip: a name ending ".AVI", ".MOV" or ".MPG" in any case. The list's other files are
// pictures.
bool IsVideoName(std::string_view name);

// What a show of a folder takes, from its listing in name order: the first kMaxImages pictures
// and clips. The wizard packs, counts and lists these.
std::vector<platform::ListedFile> ShownImageFiles(const std::vector<platform::ListedFile>& listing);
// All the pictures and clips of folder; 0 when it cannot be read.
std::size_t CountImageFiles(const std::string& folder);

// The bare name of the next file to show (callers put ImageDir in front); builds the list on the
// first call.
void NextImage(SaverContext& context, std::string& name);

// Fills the list from ImageDir with at most 200 picture and video files. An unreadable folder is
// replaced by WindowsDir; a list that stays empty says so and ends the show (unless it is locked).
void BuildImageList(SaverContext& context);

// Takes name out of the list (a file that cannot be shown); the walk goes on with the file after it.
void DropImage(ImageListState& images, const std::string& name);

// Sorts the used names ascending by UTF-16 code units, so "B.JPG" comes before "a.jpg".
void SortImageList(ImageListState& images);

}  // namespace saver
