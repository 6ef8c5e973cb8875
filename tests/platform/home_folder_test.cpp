/*
 * Checks that the home folder comes from HOME only when HOME is a full path, and otherwise from
 * the current user's password database entry. It also checks that an XDG base folder comes from
 * its variable only when that is a full path, and otherwise is built from the home folder plus the
 * given subfolder. Both variables are saved, set for each row of a table, and restored at the end.
 */
#include "platform/files/home_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace {

// A null value removes the variable, so a row can test an unset variable as well as an empty one.
void SetOrUnset(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// Keeps an unset variable apart from a set but empty one, so the restore puts back exactly what
// was there.
std::optional<std::string> Saved(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// HOME counts only as a full path; an XDG variable too, else its folder under home stands in.
TEST(HomeFolder, FullPathsCountAndTheUserDatabaseStandsInForHome) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const std::string own = entry->pw_dir;
    struct Case {
        const char* home;
        const char* config;
        std::string expectedHome, expectedConfig;
    };
    // Second row: a trailing slash stays in HOME, and an empty XDG value joins ".config" onto
    // "/home/ann/" without doubling the slash. Row "ann": a relative HOME is refused, so both
    // results fall back to the database folder.
    const Case cases[] = {
        {"/home/ann", "/etc/ann", "/home/ann", "/etc/ann"},
        {"/home/ann/", "", "/home/ann/", "/home/ann/.config"},
        {"/home/ann", "relative/config", "/home/ann", "/home/ann/.config"},
        {"", "", own, own + "/.config"},
        {"ann", nullptr, own, own + "/.config"},
        {nullptr, nullptr, own, own + "/.config"},
    };
    const std::optional<std::string> home = Saved("HOME");
    const std::optional<std::string> config = Saved("XDG_CONFIG_HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home ? c.home : "(unset)");
        SetOrUnset("HOME", c.home);
        SetOrUnset("XDG_CONFIG_HOME", c.config);
        EXPECT_EQ(platform::FindHomeFolder(), c.expectedHome);
        EXPECT_EQ(platform::HomeFolder(), c.expectedHome);
        EXPECT_EQ(platform::XdgBaseFolder("XDG_CONFIG_HOME", ".config"), c.expectedConfig);
    }
    SetOrUnset("HOME", home ? home->c_str() : nullptr);
    SetOrUnset("XDG_CONFIG_HOME", config ? config->c_str() : nullptr);
}

}  // namespace
