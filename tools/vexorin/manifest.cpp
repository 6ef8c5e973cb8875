#include "manifest.h"

#include "media_type.h"
#include "platform/runtime/ascii_case.h"

#include <charconv>

namespace vexorin {

namespace {

constexpr std::string_view kLineEnd = ",BINARY";
constexpr std::string_view kHeaderStart = "\"imglist.dat,";

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// The length of the shortest start n of text that text also ends with, followed and preceded by
// a comma: text = name "," folder "," name. The starts that are also ends come from the prefix
// function in one pass, so a crafted line costs time in proportion to its length.
std::optional<std::size_t> NameLength(std::string_view text) {
    std::vector<std::size_t> border(text.size(), 0);  // border[i]: longest start that ends text[0..i]
    for (std::size_t i = 1; i < text.size(); ++i) {
        std::size_t k = border[i - 1];
        while (k > 0 && text[i] != text[k]) k = border[k - 1];
        border[i] = text[i] == text[k] ? k + 1 : k;
    }
    std::optional<std::size_t> shortest;
    for (std::size_t n = text.empty() ? 0 : border.back(); n > 0; n = border[n - 1])
        if (2 * n + 2 <= text.size() && text[n] == ',' && text[text.size() - n - 1] == ',') shortest = n;
    return shortest;
}

// A file line holds: name "," temp folder "," name "," length ",BINARY". The name may hold commas
// itself, so it is the shortest start that the line also ends with.
std::optional<ManifestEntry> ParseFileLine(std::string_view line) {
    if (line.size() < 2 || line.front() != '"' || line.back() != '"') return std::nullopt;
    std::string_view text = line.substr(1, line.size() - 2);
    if (!text.ends_with(kLineEnd)) return std::nullopt;
    text.remove_suffix(kLineEnd.size());

    const std::size_t lengthComma = text.rfind(',');
    if (lengthComma == std::string_view::npos) return std::nullopt;
    const std::string_view digits = text.substr(lengthComma + 1);
    std::uint64_t length = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    text = text.substr(0, lengthComma);

    const std::optional<std::size_t> n = NameLength(text);
    if (!n) return std::nullopt;
    return ManifestEntry{std::string(text.substr(0, *n)), length};
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// The first line names the list and the day it was written.
bool IsHeaderLine(std::string_view line) {
    return line.size() > kHeaderStart.size() && line.back() == '"' &&
           platform::EqualsIgnoringAsciiCase(line.substr(0, kHeaderStart.size()), kHeaderStart);
}

}  // namespace

bool IsAcceptedMediaName(std::string_view name) {
    for (const char c : name)
        if (c == '/' || c == '\\' || IsControl(c)) return false;
    return HasMediaExtension(name);
}

std::optional<std::vector<ManifestEntry>> ParseManifest(std::string_view text) {
    std::vector<ManifestEntry> entries;
    while (!text.empty()) {
        const std::size_t lineEnd = text.find('\n');
        std::string_view line = text.substr(0, lineEnd);
        text = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (IsBlank(line) || IsHeaderLine(line)) continue;
        std::optional<ManifestEntry> entry = ParseFileLine(line);
        if (!entry) return std::nullopt;
        if (IsAcceptedMediaName(entry->name)) entries.push_back(std::move(*entry));
    }
    if (entries.empty()) return std::nullopt;
    return entries;
}

}  // namespace vexorin
