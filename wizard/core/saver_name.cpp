/*
 * Checks a saver name against what a section and a folder name allow.
 */
#include "wizard/core/saver_name.h"

#include <algorithm>

namespace wizard {

bool IsUsableSaverName(std::string_view name) {
    constexpr std::string_view kRefused = "\\/:*?\"<>|[]=;";
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    // An empty or all-space name is refused here; a name of tabs is caught by the control check.
    if (name.find_first_not_of(' ') == std::string_view::npos) return false;
    return name.find_first_of(kRefused) == std::string_view::npos && std::none_of(name.begin(), name.end(), isControl);
}

}  // namespace wizard
