#include "wizard/core/settings_key_names.h"

#include "platform/runtime/ascii_case.h"

#include <unordered_map>
#include <unordered_set>

namespace wizard {

namespace {

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool FitsSettingsKey(std::string_view name) {
    // A line that starts with a bracket is a section's; inside a key, brackets read back whole.
    if (name.empty() || name.front() == ';' || name.front() == '[' || name.front() == ']' || IsBlank(name.front()) ||
        IsBlank(name.back()))
        return false;
    for (char c : name)
        if (c == '=' || IsControl(c)) return false;
    return true;
}

std::vector<std::string> NamesUnfitForKeys(const std::vector<std::string>& names, KeyUse use) {
    std::unordered_map<std::string, int> spellings;
    for (const std::string& name : names) ++spellings[platform::AsciiLowerCase(name)];
    // A name's loop flag is the sound key "Flag1_" & name: a file so named takes it.
    constexpr std::string_view kFlagPrefix = "flag1_";
    std::unordered_set<std::string> sharing;
    for (const auto& [lowered, count] : spellings) {
        if (use != KeyUse::All || !lowered.starts_with(kFlagPrefix)) continue;
        const std::string flagged = lowered.substr(kFlagPrefix.size());
        if (!spellings.contains(flagged)) continue;
        sharing.insert(lowered);
        sharing.insert(flagged);
    }
    std::vector<std::string> unfit;
    for (const std::string& name : names) {
        const std::string lowered = platform::AsciiLowerCase(name);
        if (!FitsSettingsKey(name) || spellings[lowered] > 1 || sharing.contains(lowered)) unfit.push_back(name);
    }
    return unfit;
}

}  // namespace wizard
