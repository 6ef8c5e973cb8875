#pragma once
// A profile file's bytes: where a section and a key lie in them, and the edits a write makes.
// Pure functions over the bytes, so any input can be fed to them without touching a file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A line as offsets into the bytes: [begin, contentEnd) is its text, [contentEnd, end) its line ending.
struct ProfileLine {
    std::size_t begin = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
};

// The first section matching a name and the first key matching a name in it. The scan stops at
// the key, so sectionEnd and keyInsertAt hold only when no key line was found.
struct ProfileEntry {
    std::optional<ProfileLine> header;
    std::optional<ProfileLine> keyLine;
    std::string_view value;       // the key's value, trimmed and without enclosing quotes
    std::size_t sectionEnd = 0;   // the next header's begin, or the end of the bytes
    std::size_t keyInsertAt = 0;  // past the section's last key line, or past its header
};

// How the readers take one line's text, without its line ending: a section header, a key line, or
// anything else (blank, comment, text without "=").
enum class ProfileLineKind { Other, Header, Key };
struct ProfileLineText {
    ProfileLineKind kind = ProfileLineKind::Other;
    std::string_view name;  // the header's section name or the key, trimmed
    std::string_view rest;  // a key line's text after its "="
};
ProfileLineText ClassifyProfileLine(std::string_view content);
// CR LF, LF and a CR alone each end a line, as editors of every kind have written them.
// ProfileLineEnd is the offset past the ending of the line that starts at from (the end of the
// bytes for the last line without one).
std::size_t ProfileLineEnd(std::string_view bytes, std::size_t from);
// A line's text without its ending.
std::string_view ProfileLineContent(std::string_view line);
// The value a key line's rest reads as: trimmed, without enclosing quotes.
std::string_view ProfileValueOf(std::string_view rest);
// A value as a read into a buffer of limit + 1 bytes gives it: at most limit bytes, cut before a
// UTF-8 character rather than inside it.
std::string_view CutProfileValue(std::string_view text, std::size_t limit);
// Text without the blanks and tabs at its ends, as names are compared.
std::string_view TrimmedProfileText(std::string_view text);
// The line ending new lines take: the one of the bytes' first line, LF when it has none.
std::string_view ProfileLineEnding(std::string_view bytes);
// What text needs after it before a new line can start: nothing after a whole ending, the LF
// that makes a CR alone whole where the file's lines end in CR LF, else the ending.
std::string_view ProfileLineCompletion(std::string_view text, std::string_view ending);

// Whether a write of key=value reads back as written and leaves every other key as it reads: no
// CR, LF or NUL anywhere, names not empty, no "]" in the section, no "=" in the key and no key
// that would read as a header or a comment.
bool IsWritableProfileEntry(std::string_view section, std::string_view key, std::string_view value);

// Names match without regard to ASCII case and to surrounding blanks; an empty name matches nothing.
ProfileEntry FindProfileEntry(std::string_view bytes, std::string_view section, std::string_view key);

// The bytes after a write of key=value (an entry IsWritableProfileEntry takes), after removing the key's line, or after removing the
// section's header and its lines; every other byte stays as it was.
std::string ProfileWithValue(std::string_view bytes, std::string_view section, std::string_view key,
                             std::string_view value);
std::string ProfileWithoutKey(std::string_view bytes, std::string_view section, std::string_view key);
std::string ProfileWithoutSection(std::string_view bytes, std::string_view section);

}  // namespace platform
