#include "platform/files/mount_table.h"

#include <algorithm>

namespace platform {

namespace {

// The fields of text between blanks.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        if (end > 0) fields.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return fields;
}

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// The table writes a blank, a tab, a line feed and a backslash in a path as octal escapes.
std::string Unescaped(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctalDigit(field[i + 1]) && IsOctalDigit(field[i + 2]) &&
            IsOctalDigit(field[i + 3])) {
            text += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

}  // namespace

std::vector<DeviceMount> DeviceMounts(std::string_view table) {
    std::vector<DeviceMount> mounts;
    while (!table.empty()) {
        const std::size_t end = std::min(table.find('\n'), table.size());
        const std::string_view line = table.substr(0, end);
        table.remove_prefix(std::min(end + 1, table.size()));
        // The optional fields end at a lone "-"; the file system's type and source follow it.
        const std::size_t dash = line.find(" - ");
        if (dash == std::string_view::npos) continue;
        const std::vector<std::string_view> fields = Fields(line.substr(0, dash));
        const std::vector<std::string_view> tail = Fields(line.substr(dash + 3));
        if (fields.size() < 5 || tail.size() < 2 || !tail[1].starts_with("/dev/")) continue;
        mounts.push_back({std::string(fields[0]), std::string(fields[2]), Unescaped(fields[4]), Unescaped(tail[1])});
    }
    return mounts;
}

}  // namespace platform
