#include "platform/runtime/password_hash.h"

#include <crypt.h>
#include <cstring>
#include <memory>

namespace platform {

static_assert(kMaxPasswordCharacters * 4 < CRYPT_MAX_PASSPHRASE_SIZE);

namespace {

// crypt_rn's work area holds copies of the password: it lives on the heap and is wiped after use.
struct CryptArea {
    std::unique_ptr<crypt_data> data = std::make_unique<crypt_data>();
    ~CryptArea() { explicit_bzero(data.get(), sizeof(crypt_data)); }
};

// The crypt output for password under setting, or empty on failure (crypt_rn gives NULL, or a
// text starting with '*' for a setting it does not accept).
std::string Crypt(std::string_view password, const std::string& setting) {
    if (password.find('\0') != std::string_view::npos) return {};
    const std::string phrase(password);
    CryptArea area;
    const char* result = crypt_rn(phrase.c_str(), setting.c_str(), area.data.get(), sizeof(crypt_data));
    if (result == nullptr || result[0] == '*') return {};
    return result;
}

bool SameInConstantTime(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

std::string HashPassword(std::string_view password) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // No random bytes given: libcrypt draws the salt from the system's random source.
    if (crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting) == nullptr) return {};
    return Crypt(password, setting);
}

bool PasswordMatchesHash(std::string_view password, std::string_view hash) {
    if (hash.empty() || hash.find('\0') != std::string_view::npos) return false;
    const std::string computed = Crypt(password, std::string(hash));
    return !computed.empty() && SameInConstantTime(computed, hash);
}

}  // namespace platform
