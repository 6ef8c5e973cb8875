#pragma once
// Image names become keys of the sound and text sections ("csound", "TextRec"). A name that a
// settings file would read back as something else, or as another file's key, cannot carry its
// own texts and sounds.
#include <string>
#include <string_view>
#include <vector>

namespace wizard {

// False when the name holds "=" or a control character, starts with ";", "[" or "]", or starts or
// ends with a blank (the reader trims those).
bool FitsSettingsKey(std::string_view name);

// The keys a name is to carry: its texts alone, or its sound and loop flag as well.
enum class KeyUse { Texts, All };

// Of names (one folder's files), those that cannot be keys: the misfits above, every name that
// equals another one without regard to ASCII case, as the settings files match keys, and, for
// KeyUse::All, both names of a pair where one is "Flag1_" & the other, whose loop-flag key it
// would be. Listing order is kept.
std::vector<std::string> NamesUnfitForKeys(const std::vector<std::string>& names, KeyUse use);

}  // namespace wizard
