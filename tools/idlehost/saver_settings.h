#pragma once
// The desktop's screen-saver values, read from the registry store each time they are needed, so
// that a change takes effect without a restart.
#include <chrono>
#include <optional>
#include <string>

namespace idlehost {

struct SaverSettings {
    bool active = false;               // ScreenSaveActive is 1
    std::chrono::seconds timeout{0};   // ScreenSaveTimeOut; 0 when it is not a positive number
    std::string program;               // SCRNSAVE.EXE
    // ScreenSaveUsePassword is 1 and a password is stored: the show locks the desktop, with the
    // password of that hash.
    bool passwordRequired = false;
    std::string passwordHash{};
    // The ScreenSaveTimeOut stored when it is not a positive number (which starts no show).
    std::optional<std::string> unusableTimeout{};

    // A show starts only with all three.
    bool StartsShows() const { return active && timeout.count() > 0 && !program.empty(); }
};

// The values as the store holds them now; a store that cannot be read starts no show.
SaverSettings ReadSaverSettings();

}  // namespace idlehost
