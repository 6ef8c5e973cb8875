/*
 * Finds screen savers and lockers already running for this user by matching the short command name
 * of each process the user owns against a fixed table. The scan records the table's own views for
 * each hit. A second pass over the table then turns them into display names, in table order and
 * once each.
 */
#include "tools/setup/desktop_savers.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

namespace {

struct KnownSaver {
    std::string_view command;  // as /proc gives it: the program's name cut to 15 characters
    std::string_view name;
};

constexpr std::array<KnownSaver, 10> kKnownSavers = {{
    {"xscreensaver", "XScreenSaver"},
    {"gnome-screensav", "GNOME Screensaver"},
    {"mate-screensave", "MATE Screensaver"},
    {"cinnamon-screen", "Cinnamon Screensaver"},
    {"xfce4-screensav", "Xfce Screensaver"},
    {"light-locker", "Light Locker"},
    {"xss-lock", "xss-lock"},
    {"xautolock", "xautolock"},
    {"xidlehook", "xidlehook"},
    {"swayidle", "swayidle"},
}};

bool OwnedByUs(const std::filesystem::path& process) {
    struct stat info {};
    return stat(process.c_str(), &info) == 0 && info.st_uid == getuid();
}

}  // namespace

std::vector<std::string> RunningDesktopSavers() {
    namespace fs = std::filesystem;
    std::vector<std::string_view> commands;
    std::error_code error;
    // An error from the iterator ends the scan, keeping what was found so far.
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string pid = it->path().filename().string();
        // Only numeric entries are processes; the owner of each /proc directory is compared with
        // the real uid.
        if (!std::all_of(pid.begin(), pid.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }) || !OwnedByUs(it->path()))
            continue;
        std::string command;
        // A process that ended after the listing gives an empty command, which matches nothing.
        std::getline(std::ifstream(it->path() / "comm"), command);
        for (const KnownSaver& known : kKnownSavers)
            if (command == known.command) commands.push_back(known.command);
    }
    std::vector<std::string> names;
    // Walking the table rather than the hits drops duplicates, so two running instances give one
    // name.
    for (const KnownSaver& known : kKnownSavers)
        if (std::find(commands.begin(), commands.end(), known.command) != commands.end()) names.emplace_back(known.name);
    return names;
}

}  // namespace setup
