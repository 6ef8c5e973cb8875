#pragma once
// Keeps the running desktop out of a test's reach: while it lives no desktop is named and no X
// display is known, so a wallpaper is only recorded in the registry store.
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

class NoDesktop {
public:
    NoDesktop() {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (const char* value = std::getenv(kNames[i])) saved_[i] = value;
            unsetenv(kNames[i]);
        }
    }
    ~NoDesktop() {
        for (std::size_t i = 0; i < kNames.size(); ++i)
            if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
    }
    NoDesktop(const NoDesktop&) = delete;
    NoDesktop& operator=(const NoDesktop&) = delete;

private:
    static constexpr std::array<const char*, 2> kNames{"XDG_CURRENT_DESKTOP", "DISPLAY"};
    std::array<std::optional<std::string>, 2> saved_;
};

}  // namespace testsupport
