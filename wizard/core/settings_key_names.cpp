#include "wizard/core/settings_key_names.h"

#include <unordered_map>

namespace wizard {

namespace {

std::string AsciiLowered(std::string_view name) {
    std::string lowered(name);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool FitsSettingsKey(std::string_view name) {
    if (name.empty() || name.front() == ';' || IsBlank(name.front()) || IsBlank(name.back())) return false;
    for (char c : name)
        if (c == '=' || c == '[' || c == ']' || IsControl(c)) return false;
    return true;
}

std::vector<std::string> NamesUnfitForKeys(const std::vector<std::string>& names) {
    std::unordered_map<std::string, int> spellings;
    for (const std::string& name : names) ++spellings[AsciiLowered(name)];
    std::vector<std::string> unfit;
    for (const std::string& name : names)
        if (!FitsSettingsKey(name) || spellings[AsciiLowered(name)] > 1) unfit.push_back(name);
    return unfit;
}

}  // namespace wizard
