#pragma once
// The image list a saver's image folder is published with: one quoted line per picture or video.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexorin {

struct ManifestEntry {
    std::string name;       // a bare file name, as the list spells it
    std::uint64_t length;   // its size in bytes, as the list gives it
    bool operator==(const ManifestEntry&) const = default;
};

// The files the list names, in its order. The header, blank lines and names that are not a bare
// media file name are left out, so nothing the list says can reach outside the folder. Text with a
// line that is none of these nor a file line (a log-in page, a damaged list), or without a file to
// fetch, is not an image list: nullopt.
std::optional<std::vector<ManifestEntry>> ParseManifest(std::string_view text);

// A name with no folder part and no control character whose extension is one the show displays.
bool IsAcceptedMediaName(std::string_view name);

}  // namespace vexorin
