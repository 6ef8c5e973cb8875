/*
 * Checks zip entry names against the rules for extraction, splits names at their slashes, and
 * writes buffers fully to a descriptor. NameProblem returns the first rule a name breaks, as a
 * phrase that follows the entry's name in a message, or an empty string when it breaks none.
 */
#include "platform/files/zip_format.h"

#include "platform/files/zip_archive.h"
#include "platform/runtime/ascii_case.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <unistd.h>

namespace platform::zip_format {

namespace {

// Only the part before the first dot counts, upper-cased and with trailing spaces dropped.
// "con.txt", "Nul " and "com1.log" match; "COM0" and "CONSOLE" do not.
bool IsDeviceName(std::string_view part) {
    std::string base = AsciiUpperCase(part.substr(0, part.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    static constexpr std::array<std::string_view, 4> kNames{"CON", "PRN", "AUX", "NUL"};
    if (std::find(kNames.begin(), kNames.end(), base) != kNames.end()) return true;
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' && base[3] <= '9';
}

}  // namespace

std::string NameProblem(std::string_view name) {
    if (name.empty()) return "has an empty name";
    if (name.size() > kZipNameLimit) return "has a name longer than 255 bytes";
    if (name.front() == '/') return "has an absolute name";
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') return "has a backslash in its name";
        if (byte < 0x20 || byte == 0x7F) return "has a control character in its name";
    }
    std::string_view rest = name;
    // One trailing slash, as folder entries have, is dropped first, so "a/" passes while "a//"
    // fails on its empty last part.
    if (rest.back() == '/') rest.remove_suffix(1);
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty()) return "has an empty part in its name";
        if (part == "." || part == "..") return "has a \".\" or \"..\" part in its name";
        if (IsDeviceName(part)) return "has a device name";
        if (slash == std::string_view::npos) return {};
        rest.remove_prefix(slash + 1);
    }
}

// A trailing slash adds no empty part: "a/b/" gives {"a", "b"}, "a//b" gives {"a", "", "b"}, and
// an empty name gives no parts.
std::vector<std::string> NameParts(std::string_view name) {
    std::vector<std::string> parts;
    while (!name.empty()) {
        const std::size_t slash = name.find('/');
        parts.emplace_back(name.substr(0, slash));
        if (slash == std::string_view::npos) break;
        name.remove_prefix(slash + 1);
    }
    return parts;
}

bool WriteAll(int fd, const char* bytes, std::size_t count) {
    // A short write continues from where it stopped, and an interrupted one is retried; any other
    // error returns false.
    while (count > 0) {
        const ssize_t written = write(fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace platform::zip_format
