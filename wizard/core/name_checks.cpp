#include "wizard/core/name_checks.h"

#include <algorithm>

namespace wizard {

namespace {

constexpr std::size_t kMostPathBytes = 255;

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

}  // namespace

std::string TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool IsValidSaverName(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return IsControl(c) || kSaverNameForbidden.find(c) != std::string_view::npos;
    });
}

bool IsValidPath(std::string& path) {
    path = TrimBlanks(path);
    if (path.empty() || path.size() > kMostPathBytes) return false;
    if (std::any_of(path.begin(), path.end(), [](char c) { return IsControl(c) || c == '*' || c == '?'; })) return false;
    std::string_view rest = path;
    if (rest.starts_with("~/"))
        rest.remove_prefix(2);
    else if (rest.starts_with('/'))
        rest.remove_prefix(1);
    else
        return false;
    // Each folder between separators; a trailing separator is allowed.
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('/'), rest.size());
        const std::string_view folder = rest.substr(0, end);
        if (folder.empty() || folder == "." || folder == "..") return false;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return true;
}

std::string DefaultInstallDir(const std::string& saverName) { return "~/.local/share/savers/" + saverName; }

}  // namespace wizard
