/*
 * Builds the text of freedesktop menu files. DesktopStringValue is the one escape for string
 * values, and every entry builder passes its names, paths and icon through it. DesktopExecValue
 * quotes each argument first and then runs the joined line through that same escape, so Exec
 * values are escaped twice. XmlText escapes the merged menu's element text, and MenuId derives a
 * file-name stem from a saver's name.
 */
#include "tools/setup/desktop_entry.h"

#include "platform/runtime/ascii_case.h"

#include <cstdint>
#include <cstdio>

namespace setup {

namespace {

// Whitespace, quotes, backslash and shell special characters; an argument that holds any of them
// is put in double quotes.
constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";

std::string XmlText(std::string_view text) {
    std::string result;
    for (char c : text) {
        switch (c) {
            case '&': result += "&amp;"; break;
            case '<': result += "&lt;"; break;
            case '>': result += "&gt;"; break;
            case '"': result += "&quot;"; break;
            case '\'': result += "&apos;"; break;
            default: result += c;
        }
    }
    return result;
}

std::string IconLine(const std::string& icon) { return icon.empty() ? "" : "Icon=" + DesktopStringValue(icon) + "\n"; }

}  // namespace

std::string DesktopStringValue(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
            case '\\': result += "\\\\"; break;
            case '\n': result += "\\n"; break;
            case '\t': result += "\\t"; break;
            case '\r': result += "\\r"; break;
            // Only a blank at the very start is escaped: " a b" becomes "\sa b".
            case ' ': result += i == 0 ? "\\s" : " "; break;
            default: result += text[i];
        }
    }
    return result;
}

std::string DesktopExecValue(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& argument : argv) {
        std::string word;
        // An empty argument is quoted too, so it is kept as a word of its own, written "".
        const bool quote = argument.empty() || argument.find_first_of(kReservedInExec) != std::string::npos;
        for (char c : argument) {
            if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) word += '\\';
            // A percent sign is doubled whether the argument is quoted or not, so 50% is written
            // 50%%.
            word += c == '%' ? std::string("%%") : std::string(1, c);
        }
        if (!line.empty()) line += ' ';
        line += quote ? "\"" + word + "\"" : word;
    }
    // The outer escape doubles the backslashes added above: the argument a\b becomes "a\\b" and
    // then "a\\\\b" in the file.
    return DesktopStringValue(line);
}

std::string ApplicationEntry(const std::string& name, const std::vector<std::string>& argv,
                             const std::string& workingFolder, const std::string& icon) {
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + DesktopStringValue(name) + "\n";
    text += "Exec=" + DesktopExecValue(argv) + "\n";
    // Path is written only for a non-empty folder; IconLine likewise writes Icon only for a
    // non-empty icon.
    if (!workingFolder.empty()) text += "Path=" + DesktopStringValue(workingFolder) + "\n";
    return text + IconLine(icon) + "Terminal=false\n";
}

std::string LinkEntry(const std::string& name, const std::string& address, const std::string& icon) {
    return "[Desktop Entry]\nType=Link\nVersion=1.0\nName=" + DesktopStringValue(name) + "\nURL=" +
           DesktopStringValue(address) + "\n" + IconLine(icon);
}

std::string DirectoryEntry(const std::string& name, const std::string& icon) {
    return "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=" + DesktopStringValue(name) + "\n" + IconLine(icon);
}

std::string MergedMenu(const std::string& menuName, const std::string& directoryFile,
                       const std::vector<std::string>& entryFiles) {
    std::string text =
        "<!DOCTYPE Menu>\n"
        "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" + XmlText(menuName) + "</Name>\n"
        "    <Directory>" + XmlText(directoryFile) + "</Directory>\n    <Include>\n";
    for (const std::string& file : entryFiles) text += "      <Filename>" + XmlText(file) + "</Filename>\n";
    return text + "    </Include>\n  </Menu>\n</Menu>\n";
}

std::string MenuId(const std::string& saverName) {
    std::string slug;
    for (char c : saverName) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
        if (keep) slug += platform::AsciiLower(c);
        else if (!slug.empty() && slug.back() != '-') slug += '-';
        // The length is checked after each character, so the slug stops at 40 characters.
        if (slug.size() >= 40) break;
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    // Names that reduce to the same letters still get files of their own.
    std::uint32_t hash = 2166136261u;
    // Hashes every byte of the whole name, including those the slug dropped, read as unsigned; "My
    // Saver!" gives the slug "my-saver", so the id is the prefix, "my-saver-" and eight hex
    // digits.
    for (unsigned char c : saverName) hash = (hash ^ c) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", hash);
    // A name with no letters or digits gives the prefix followed by the hash alone.
    return "glowmar-" + (slug.empty() ? std::string() : slug + "-") + hex;
}

}  // namespace setup
