#include "tools/setup/install_names.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace setup {

namespace {

constexpr std::size_t kNameLimit = 255;

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

}  // namespace

std::string InstallFolderProblem(std::string_view text) {
    if (text.empty()) return "no folder is given";
    if (text.size() > kNameLimit) return "the folder name is longer than 255 bytes";
    if (platform::HasControlCharacter(text)) return "the folder name holds a control character";
    if (text.front() != '/' && text != "~" && !text.starts_with("~/")) return "the folder must be a full path";
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('/', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        if (part == "." || part == "..") return "the folder name holds a \".\" or \"..\" part";
        start = end + 1;
    }
    return {};
}

std::string ExpandHome(std::string_view text) {
    if (text == "~") return HomeFolder();
    if (text.starts_with("~/")) {
        std::string home = HomeFolder();
        if (home.size() > 1 && home.back() == '/') home.pop_back();
        return (home == "/" ? "" : home) + std::string(text.substr(1));
    }
    return std::string(text);
}

std::string DefaultInstallFolder(const std::string& saverName) { return "~/.local/share/savers/" + saverName; }

}  // namespace setup
