/*
 * Turns a map of installer settings into text and back, and words the request for a disk of a
 * spanned set. Encoding writes one "key=value" line per entry, in the map's key order, escaping
 * CR, LF and backslash so a value stays on its line. Decoding splits the text on LF, takes the key
 * up to the first '=' and undoes only those three escapes; any other line shape or escape rejects
 * the whole text.
 */
#include "wizard/core/installer_settings.h"

namespace wizard {

std::string EncodeInstallerSettings(const InstallerSettings& settings) {
    std::string text;
    for (const auto& [key, value] : settings) {
        text += key + "=";
        for (char c : value) {
            switch (c) {
                case '\r': text += "\\r"; break;
                case '\n': text += "\\n"; break;
                case '\\': text += "\\\\"; break;
                default: text += c;
            }
        }
        // Every entry, the last one too, ends with LF, so decoding finds an empty remainder after
        // it.
        text += '\n';
    }
    return text;
}

std::optional<InstallerSettings> DecodeInstallerSettings(std::string_view text) {
    InstallerSettings settings;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // With no LF left, the rest of the text is the last line; otherwise the LF is skipped too,
        // so "a=1\nb=2" yields "a=1" and then "b=2".
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t equals = line.find('=');
        // An empty line has no '=' and fails here, as does a line starting with '='.
        if (equals == std::string_view::npos || equals == 0) return std::nullopt;
        std::string value;
        for (std::size_t i = equals + 1; i < line.size(); ++i) {
            if (line[i] != '\\') {
                value += line[i];
                continue;
            }
            // A backslash that ends the line has nothing to escape.
            if (++i == line.size()) return std::nullopt;
            switch (line[i]) {
                case 'r': value += '\r'; break;
                case 'n': value += '\n'; break;
                case '\\': value += '\\'; break;
                default: return std::nullopt;
            }
        }
        // A key that appears twice keeps the value of its later line.
        settings[std::string(line.substr(0, equals))] = std::move(value);
    }
    return settings;
}

std::string DiskRequestText(std::int32_t disk) {
    return disk != 0 ? "Please insert disk #" + std::to_string(disk)
                     : "This zip file is part of a multiple disks zip file. Please insert the last disk of the set.";
}

}  // namespace wizard
