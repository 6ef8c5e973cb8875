#pragma once
// Names in the image folder match without regard to case, as on the Windows side: an update of
// Photo01.jpg replaces PHOTO01.JPG instead of adding a second copy next to it.
#include <filesystem>
#include <string_view>

namespace vexorin {

// The folder's entry spelled name: an exact match first, else the first that differs only in case,
// else name itself (a new entry).
std::filesystem::path FolderEntryFor(const std::filesystem::path& folder, std::string_view name);

}  // namespace vexorin
