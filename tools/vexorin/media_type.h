#pragma once
// The kinds of file an update brings, known by the name's extension and by the bytes a file of
// that kind starts with: a log-in page or garbage of the listed length is not a picture.
#include <cstddef>
#include <string_view>

namespace vexorin {

// Enough of a file's start to tell its kind.
inline constexpr std::size_t kMediaHeadBytes = 12;

// The name ends in the extension of a picture or clip the show displays, in any case.
bool HasMediaExtension(std::string_view name);

// head, the first bytes of a file (kMediaHeadBytes, or all of a shorter file), starts as a file of
// the kind name's extension says.
bool StartsAsItsKind(std::string_view name, std::string_view head);

}  // namespace vexorin
