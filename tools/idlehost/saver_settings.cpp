/*
 * Reads the registry store's desktop key into a SaverSettings on each call. A key that cannot be
 * opened, or a value that is missing or does not parse, leaves that field at its default. So a
 * show starts only when ScreenSaveActive reads as 1, the time-out as a positive number and a
 * program is named. Number is the one parser for every numeric value.
 */
#include "tools/idlehost/saver_settings.h"

#include "platform/files/registry_store.h"
#include "platform/files/screen_saver_password.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace idlehost {

namespace {

// Spaces around the digits are allowed and anything else gives nothing: " 5 " gives 5, while "5s"
// or an empty value give nullopt.
std::optional<long> Number(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

SaverSettings ReadSaverSettings() {
    SaverSettings settings;
    const std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    if (!key) return settings;
    settings.active = Number(key->QueryText("ScreenSaveActive").value_or("")) == 1;
    // Beyond 68 years a time-out is as good as none, and its milliseconds still fit.
    const std::optional<std::string> timeoutText = key->QueryText("ScreenSaveTimeOut");
    // A negative or unparsable time-out becomes 0. For example "-3" clamps to 0 and, being stored,
    // is kept as text in unusableTimeout.
    const long timeout = std::clamp(Number(timeoutText.value_or("")).value_or(0), 0L,
                                    static_cast<long>(std::numeric_limits<std::int32_t>::max()));
    if (timeoutText && timeout == 0) settings.unusableTimeout = timeoutText;
    settings.timeout = std::chrono::seconds(timeout);
    settings.program = key->QueryText("SCRNSAVE.EXE").value_or("");
    if (Number(key->QueryText("ScreenSaveUsePassword").value_or("")) == 1)
        settings.passwordHash = platform::StoredScreenSaverPasswordHash();
    settings.passwordRequired = !settings.passwordHash.empty();
    return settings;
}

}  // namespace idlehost
