#include "tools/idlehost/saver_settings.h"

#include "platform/files/registry_store.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace idlehost {

namespace {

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
    const long timeout = Number(key->QueryText("ScreenSaveTimeOut").value_or("")).value_or(0);
    settings.timeout = std::chrono::seconds(timeout > 0 ? timeout : 0);
    settings.program = key->QueryText("SCRNSAVE.EXE").value_or("");
    return settings;
}

}  // namespace idlehost
