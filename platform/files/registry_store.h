#pragma once
// The per-user registry store: the values of the current user's desktop key, kept as one file
// in the Windows folder. Every value is a text; names match without regard to case.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The one key the store holds, under the current user's hive.
inline constexpr const char* kDesktopKeyPath = "Control Panel\\Desktop";

inline constexpr const char* kRegistryStoreFileName = "registry.ini";

// The store file in the Windows folder (the folder is created when missing).
std::string RegistryStorePath();

using RegistryValues = std::vector<std::pair<std::string, std::string>>;

// A store's bytes: the header line, then one name=value line per value (blank lines allowed).
// Anything else is not a store: nothing.
std::optional<RegistryValues> ParseRegistryStore(std::string_view bytes);
std::string RegistryStoreBytes(const RegistryValues& values);

// An open key: the values as they were when it was opened or last set.
class RegistryKey {
public:
    // Opens a key of the current user's store; subkey matches without regard to case. A store that
    // does not exist yet is made with the values of a fresh desktop. Nothing when the key is not in
    // the store, or the store file cannot be read or is not a store.
    static std::optional<RegistryKey> Open(std::string_view subkey);

    // The value's text; nothing when the key holds no value of that name.
    std::optional<std::string> QueryText(std::string_view name) const;

    // Stores text under name and rewrites the store at once, so that a value another program set
    // meanwhile is kept. An existing value keeps the spelling of its name. False, with the store as
    // it was, when the store cannot be read or written, or when the name is empty or holds "=", CR,
    // LF or NUL, or the text holds CR, LF or NUL.
    bool SetText(std::string_view name, std::string_view text);

private:
    using Values = RegistryValues;
    explicit RegistryKey(Values values) : values_(std::move(values)) {}

    Values values_;
};

}  // namespace platform
