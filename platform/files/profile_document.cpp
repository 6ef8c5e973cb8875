/*
 * Reads and rewrites profile text as byte ranges, so every untouched byte, line ending and BOM
 * survives an edit. Lines end at CR, LF or CRLF; ClassifyProfileLine sorts each into a header, a
 * key or other text, and FindProfileEntry walks them with LineScanner to the first header naming
 * the section and then the first matching key before the next header. ProfileWithValue,
 * ProfileWithoutKey and ProfileWithoutSection turn that entry into one splice of the original
 * bytes, and inserted lines take the ending style of the file's first line.
 */
#include "platform/files/profile_document.h"

#include "platform/runtime/ascii_case.h"

#include <initializer_list>

namespace platform {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Only space and tab are blanks; other whitespace stays part of the text.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) { return TrimmedProfileText(text); }

// Strips one pair of matching double or single quotes around the whole text; a lone or mismatched
// quote stays.
std::string_view Unquoted(std::string_view text) {
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

bool SameName(std::string_view a, std::string_view b) { return EqualsIgnoringAsciiCase(a, b); }

using LineKind = ProfileLineKind;

// Joins a line's byte offsets with its classification, so one scan yields both.
struct ParsedLine : ProfileLine, ProfileLineText {};

// Walks the lines without copying them; a BOM at the start is not part of the first line's text.
class LineScanner {
public:
    // Offsets stay relative to the full bytes, BOM included; only the first line's start skips it.
    explicit LineScanner(std::string_view bytes)
        : bytes_(bytes), next_(bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0) {}

    // Sets begin, end past the line ending, contentEnd before it, and the content's
    // classification; false once every byte is used.
    bool Next(ParsedLine& line) {
        if (next_ >= bytes_.size()) return false;
        line.begin = next_;
        line.end = ProfileLineEnd(bytes_, next_);
        const std::string_view content = ProfileLineContent(bytes_.substr(line.begin, line.end - line.begin));
        line.contentEnd = line.begin + content.size();
        next_ = line.end;
        static_cast<ProfileLineText&>(line) = ClassifyProfileLine(content);
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t next_;
};

// Replaces bytes from..to with insert; from equal to to only inserts.
std::string Spliced(std::string_view bytes, std::size_t from, std::size_t to, std::string_view insert) {
    std::string result;
    result.reserve(bytes.size() - (to - from) + insert.size());
    result.append(bytes.substr(0, from)).append(insert).append(bytes.substr(to));
    return result;
}

// Inserts whole lines at `at`, first ending an unterminated line there.
std::string WithLinesAt(std::string_view bytes, std::size_t at, std::initializer_list<std::string_view> lines) {
    // Example: for "[a]\r\nx=1" with at at the end and the line "y=2", insert is "\r\n" then
    // "y=2\r\n".
    const std::string_view ending = ProfileLineEnding(bytes);
    std::string insert(ProfileLineCompletion(bytes.substr(0, at), ending));
    for (std::string_view line : lines) insert.append(line).append(ending);
    return Spliced(bytes, at, at, insert);
}

}  // namespace

std::string_view TrimmedProfileText(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A lone CR or LF ends a line, CR then LF ends it once; without an ending the line runs to the end
// of the bytes.
std::size_t ProfileLineEnd(std::string_view bytes, std::size_t from) {
    const std::size_t ending = bytes.find_first_of("\r\n", from);
    if (ending == std::string_view::npos) return bytes.size();
    if (bytes[ending] == '\r' && ending + 1 < bytes.size() && bytes[ending + 1] == '\n') return ending + 2;
    return ending + 1;
}

// Drops one LF and then one CR, so CRLF, LF and CR endings all go.
std::string_view ProfileLineContent(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

ProfileLineText ClassifyProfileLine(std::string_view content) {
    ProfileLineText line;
    const std::string_view text = Trimmed(content);
    // Blank and ';' lines keep the default kind, with no name.
    if (text.empty() || text.front() == ';') return line;
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        // A '[' without ']' is no header; text after ']' is ignored.
        if (close == std::string_view::npos) return line;
        line.kind = LineKind::Header;
        line.name = Trimmed(text.substr(1, close - 1));
        return line;
    }
    // The first '=' splits, so a value may hold more '='; rest keeps its leading blanks for
    // ProfileValueOf.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return line;
    line.kind = LineKind::Key;
    line.name = Trimmed(text.substr(0, equals));
    line.rest = text.substr(equals + 1);
    return line;
}

// Trims before unquoting, so blanks inside quotes survive: ' "a b " ' gives 'a b '.
std::string_view ProfileValueOf(std::string_view rest) { return Unquoted(Trimmed(rest)); }

// New lines follow the file's own style, taken from its first line.
std::string_view ProfileLineEnding(std::string_view bytes) {
    const std::size_t end = ProfileLineEnd(bytes, 0);
    const std::string_view first = bytes.substr(0, end);
    // An empty file, or one whose first line has no ending, gets LF.
    if (first.ends_with("\r\n")) return "\r\n";
    return first.ends_with('\r') ? "\r" : "\n";
}

std::string_view ProfileLineCompletion(std::string_view text, std::string_view ending) {
    if (text.empty() || text.ends_with('\n')) return {};
    // After a lone CR only a CRLF style adds its LF; in CR or LF style the CR already ends the
    // line.
    if (text.ends_with('\r')) return ending == "\r\n" ? "\n" : "";
    return ending;
}

bool IsWritableProfileEntry(std::string_view section, std::string_view key, std::string_view value) {
    // Sized explicitly so the NUL is counted; the literal alone would stop at it.
    constexpr std::string_view kLineBreaksAndNul("\r\n\0", 3);
    for (const std::string_view text : {section, key, value})
        if (text.find_first_of(kLineBreaksAndNul) != std::string_view::npos) return false;
    section = Trimmed(section);
    key = Trimmed(key);
    // These refusals keep the written line reading back as the same header and key.
    return !section.empty() && !key.empty() && section.find(']') == std::string_view::npos &&
           key.find('=') == std::string_view::npos && key.front() != '[' && key.front() != ';';
}

ProfileEntry FindProfileEntry(std::string_view bytes, std::string_view section, std::string_view key) {
    section = Trimmed(section);
    key = Trimmed(key);
    ProfileEntry entry;
    // The end of the bytes, for a section that is the file's last.
    entry.sectionEnd = bytes.size();
    if (section.empty()) return entry;
    LineScanner lines(bytes);
    ParsedLine line;
    while (lines.Next(line)) {
        if (line.kind == LineKind::Header && SameName(line.name, section)) {
            entry.header = line;
            break;
        }
    }
    if (!entry.header) return entry;
    // Starts right after the header and moves past each key line, so a new key goes after the last
    // key and before trailing comments or blanks.
    entry.keyInsertAt = entry.header->end;
    while (lines.Next(line)) {
        if (line.kind == LineKind::Header) {
            entry.sectionEnd = line.begin;
            break;
        }
        if (line.kind != LineKind::Key) continue;
        // With an empty key the walk only finds sectionEnd, which ProfileWithoutSection needs.
        if (!key.empty() && SameName(line.name, key)) {
            entry.keyLine = line;
            entry.value = ProfileValueOf(line.rest);
            break;
        }
        entry.keyInsertAt = line.end;
    }
    return entry;
}

std::string ProfileWithValue(std::string_view bytes, std::string_view section, std::string_view key,
                             std::string_view value) {
    const ProfileEntry entry = FindProfileEntry(bytes, section, key);
    std::string keyLine;
    keyLine.append(Trimmed(key)).append("=").append(value);
    // The content is replaced, the old line ending kept.
    if (entry.keyLine) return Spliced(bytes, entry.keyLine->begin, entry.keyLine->contentEnd, keyLine);
    if (entry.header) return WithLinesAt(bytes, entry.keyInsertAt, {keyLine});
    std::string header;
    header.append("[").append(Trimmed(section)).append("]");
    // With no such section, header and key go at the end, after ending the last line.
    return WithLinesAt(bytes, bytes.size(), {header, keyLine});
}

std::string ProfileWithoutKey(std::string_view bytes, std::string_view section, std::string_view key) {
    const ProfileEntry entry = FindProfileEntry(bytes, section, key);
    if (!entry.keyLine) return std::string(bytes);
    // The whole line goes, its ending too; with no match the bytes come back unchanged.
    return Spliced(bytes, entry.keyLine->begin, entry.keyLine->end, {});
}

std::string ProfileWithoutSection(std::string_view bytes, std::string_view section) {
    const ProfileEntry entry = FindProfileEntry(bytes, section, {});
    if (!entry.header) return std::string(bytes);
    // Everything from the header up to the next header, comments within the section included.
    return Spliced(bytes, entry.header->begin, entry.sectionEnd, {});
}

// At most limit bytes, cut before a UTF-8 character rather than inside it. Bytes that are not
// UTF-8 (a lone continuation byte of another code page) are cut where the limit falls.
std::string_view CutProfileValue(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    const auto isContinuation = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    std::size_t cut = limit;
    while (cut > 0 && limit - cut < 3 && isContinuation(cut)) --cut;
    const bool atLeadByte = static_cast<unsigned char>(text[cut]) >= 0xC0;
    return text.substr(0, atLeadByte ? cut : limit);
}

}  // namespace platform
