#pragma once
// Keeps parts of the environment out of a test's reach: while a WithoutVariables lives, its
// variables are unset, and afterwards they are as they were.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class WithoutVariables {
public:
    explicit WithoutVariables(const std::vector<const char*>& names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    ~WithoutVariables() {
        for (const auto& [name, value] : saved_)
            if (value) setenv(name, value->c_str(), 1);
    }
    WithoutVariables(const WithoutVariables&) = delete;
    WithoutVariables& operator=(const WithoutVariables&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// No desktop is named and no X display is known, so a wallpaper is only recorded in the registry
// store.
class NoDesktop : public WithoutVariables {
public:
    NoDesktop() : WithoutVariables({"XDG_CURRENT_DESKTOP", "DISPLAY"}) {}
};

}  // namespace testsupport
