/*
 * Tells a picture or clip kind in two steps. KindOf matches the name's ending against kMediaKinds
 * without regard to ASCII case, and the matched entry's check then looks for that kind's fixed
 * bytes at the start of head. HasMediaExtension takes only the first step and StartsAsItsKind
 * takes both, so a name with no known extension fails either way.
 */
#include "media_type.h"


#include "platform/runtime/ascii_case.h"

#include <array>
#include <string_view>

namespace vexorin {

namespace {

using namespace std::string_view_literals;

// False when head is too short to hold bytes at offset. For "AVI " at offset 8, a head of 11 bytes
// fails before any comparison.
bool HasAt(std::string_view head, std::size_t offset, std::string_view bytes) {
    return head.size() >= offset + bytes.size() && head.substr(offset, bytes.size()) == bytes;
}

bool IsBitmap(std::string_view head) { return HasAt(head, 0, "BM"); }
bool IsJpeg(std::string_view head) { return HasAt(head, 0, "\xFF\xD8\xFF"); }
bool IsGif(std::string_view head) { return HasAt(head, 0, "GIF87a") || HasAt(head, 0, "GIF89a"); }
bool IsAvi(std::string_view head) { return HasAt(head, 0, "RIFF") && HasAt(head, 8, "AVI "); }
// A QuickTime file is a row of atoms: a 32-bit size, then the atom's type.
bool IsQuickTime(std::string_view head) {
    // The atom size in bytes 0 to 3 is not checked; only the type in bytes 4 to 7 is compared.
    for (const std::string_view atom : {"ftyp"sv, "moov"sv, "mdat"sv, "wide"sv, "free"sv, "skip"sv, "pnot"sv})
        if (HasAt(head, 4, atom)) return true;
    return false;
}
// A program stream's pack header, or a video stream's sequence header.
bool IsMpeg(std::string_view head) { return HasAt(head, 0, "\0\0\1\xBA"sv) || HasAt(head, 0, "\0\0\1\xB3"sv); }

struct MediaKind {
    std::string_view extension;
    bool (*startsAsKind)(std::string_view head);
};

constexpr std::array<MediaKind, 7> kMediaKinds = {{
    {".JPG", IsJpeg},
    {".JPEG", IsJpeg},
    {".BMP", IsBitmap},
    {".GIF", IsGif},
    {".AVI", IsAvi},
    {".MOV", IsQuickTime},
    {".MPG", IsMpeg},
}};

const MediaKind* KindOf(std::string_view name) {
    for (const MediaKind& kind : kMediaKinds)
        if (platform::EndsWithIgnoringAsciiCase(name, kind.extension)) return &kind;
    return nullptr;
}

}  // namespace

bool HasMediaExtension(std::string_view name) { return KindOf(name) != nullptr; }

bool StartsAsItsKind(std::string_view name, std::string_view head) {
    const MediaKind* const kind = KindOf(name);
    return kind && kind->startsAsKind(head);
}

}  // namespace vexorin
