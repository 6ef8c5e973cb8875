#pragma once
// Small text and path routines that both programs share.
#include <string>
#include <string_view>

namespace saver {

// The Windows folder with a trailing separator.
std::string GetWindowsDir();

// The short form of a path; the path itself when there is none.
std::string GetShortFileName(const std::string& path);

// The characters before the first NUL; all of text when it has none.
std::string TrimAtNull(std::string_view text);

// The first n characters of text (all when shorter); a negative n is first set to 0, in the
// caller's variable too. A cut never splits a UTF-8 character.
std::string CutAtLength(std::string_view text, int& n);

// The first count characters of text (UTF-8 characters, not bytes); all of text when shorter.
std::string FirstCharacters(std::string_view text, std::size_t count);

// Every "&" doubled, so that a caption shows it as one "&".
std::string DoubleAmpersands(std::string_view text);

// text with its ASCII letters lower- or upper-cased; other bytes, UTF-8 ones too, stay.
std::string LCase(std::string_view text);
std::string UCase(std::string_view text);

// The 1-based position of the last occurrence of part in text (overlaps count), 0 when none.
int FindLastOccurrence(std::string_view text, std::string_view part);

}  // namespace saver
