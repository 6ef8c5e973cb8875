#pragma once
// The settings file's "TextRec" section: up to three header and three footer lines per image (or
// one set for every image) with their fonts, sizes, styles, colours and positions.
#include "saverlib/saver_context.h"

#include <string>
#include <string_view>

namespace saver {

inline constexpr const char* kTextSection = "TextRec";

// Fills TextRecord for imageName (a bare file name) from dir & AppName & ".INI"; every field
// starts from its default, so nothing carries over from the previous image.
void ReadTextRecord(SaverContext& context, const std::string& dir, const std::string& imageName);

// The prefix of the group of texts that applies to every image.
inline constexpr const char* kCommonTextPrefix = "Common";

// What a group without keys reads as: no lines, Arial 12, no styles, black, centred.
ImageTextRecord DefaultTextGroup();

// The keys of one group of the file (prefix: an image name or "Common") into record, every field
// from its default; the record's CommonTextFlag is left as it is.
void ReadTextGroup(const std::string& file, const std::string& prefix, ImageTextRecord& record);

// A pair "header,footer": first is the text before the first comma, second all after it;
// without a comma first is the whole text and second is empty.
void SplitPair(std::string_view text, std::string& first, std::string& second);

}  // namespace saver
