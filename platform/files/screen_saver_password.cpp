#include "platform/files/screen_saver_password.h"

#include "platform/files/whole_file.h"
#include "platform/files/windows_folder.h"
#include "platform/runtime/password_hash.h"

#include <cerrno>
#include <cstdio>
#include <vector>

namespace platform {

namespace {

std::string PasswordFile() { return GetWindowsDirectory() + "/scrsave.pwd"; }

bool IsHashCharacter(char c) {
    return c == '.' || c == '/' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A whole yescrypt hash as HashPassword makes it: "$y$" parameters "$" salt "$" 43 hash characters.
// A cut or edited line is refused, so a damaged file counts as no password rather than as one
// that nothing matches.
bool IsWholeHash(std::string_view line) {
    constexpr std::string_view kMethod = "$y$";
    constexpr std::size_t kHashLength = 43;
    if (!line.starts_with(kMethod)) return false;
    std::vector<std::size_t> lengths{0};  // of the parameters, the salt and the hash
    for (const char c : line.substr(kMethod.size())) {
        if (c == '$')
            lengths.push_back(0);
        else if (IsHashCharacter(c))
            ++lengths.back();
        else
            return false;
    }
    return lengths.size() == 3 && lengths[0] > 0 && lengths[1] > 0 && lengths[2] == kHashLength;
}

// The stored hash, or empty when none is stored or the file is not one of ours.
std::string StoredHash() {
    const WholeFile file = ReadWholeFile(PasswordFile());
    if (file.state != WholeFile::State::Read) return {};
    const std::string_view bytes = file.bytes;
    const std::string_view line = bytes.substr(0, bytes.find('\n'));
    return IsWholeHash(line) ? std::string(line) : std::string();
}

}  // namespace

bool ScreenSaverPasswordIsSet() { return !StoredHash().empty(); }

std::string StoredScreenSaverPasswordHash() { return StoredHash(); }

bool VerifyScreenSaverPassword(std::string_view password) { return VerifyScreenSaverPassword(password, StoredHash()); }

bool VerifyScreenSaverPassword(std::string_view password, const std::string& storedHash) {
    return !storedHash.empty() && PasswordMatchesHash(password, storedHash);
}

bool StoreScreenSaverPassword(std::string_view password) {
    if (password.empty()) return std::remove(PasswordFile().c_str()) == 0 || errno == ENOENT;
    const std::string hash = HashPassword(password);
    return !hash.empty() && ReplaceFileAtomically(PasswordFile(), hash + "\n", 0600);
}

}  // namespace platform
