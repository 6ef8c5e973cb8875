#pragma once
// The multimedia command strings: exactly the texts the system sends, turned into calls of the
// typed media API. The verb comes from the first word and the alias from the last words before
// the file name is taken, and the file name is never looked into, so no name can change what a
// command does. Verbs, keywords and aliases match without regard to case.
//
//   open <file> [type sequencer|waveaudio|mpegvideo] alias <alias>   (file as written or in quotes)
//   play <alias> [reverse] [fullscreen]   stop <alias>   close <alias>
//   status <alias> mode          -> "playing" or "stopped"
//   seek <alias> to start
//   window <alias> handle <window handle>
//   where <alias> destination    -> "x y width height"
//   put <alias> destination at <x> <y> <width> <height>
#include "platform/media/media_player.h"

#include <QRect>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

using MediaError = std::uint32_t;
inline constexpr MediaError kMediaOk = 0;
inline constexpr MediaError kMediaUnknownCommand = 1;
inline constexpr MediaError kMediaBadArguments = 2;  // words missing, unexpected or unknown
inline constexpr MediaError kMediaAliasNotOpen = 3;
inline constexpr MediaError kMediaAliasInUse = 4;
inline constexpr MediaError kMediaCannotOpen = 5;
inline constexpr MediaError kMediaNoWindow = 6;   // no window of ours has the handle
inline constexpr MediaError kMediaNoPicture = 7;  // a picture command to a file without pictures
// Play of a file without pictures when the computer has no sound output; it still runs its course,
// unheard, so that whoever waits for its end hears of it.
inline constexpr MediaError kMediaNoSoundOutput = 8;

enum class MediaVerb { Open, Play, Stop, Close, StatusMode, SeekToStart, Window, WhereDestination, PutDestination };

struct MediaCommand {
    MediaVerb verb = MediaVerb::Open;
    std::string alias;
    std::string file;                          // open only
    MediaContent content = MediaContent::Any;  // open only: what the device type accepts
    MediaDirection direction = MediaDirection::Forward;  // play only
    MediaView view = MediaView::Window;                  // play only
    std::uint32_t windowHandle = 0;                      // window only
    QRect destination;                                   // put only
};

struct ParsedMediaCommand {
    MediaError error = kMediaOk;
    MediaCommand command;  // meaningful when error is kMediaOk
};

ParsedMediaCommand ParseMediaCommand(std::string_view text);

// The devices that one program has open, by alias.
class MediaDevices {
public:
    // Carries out one command string; reply receives the status text, empty for other commands.
    MediaError Send(std::string_view command, std::string& reply);
    // An open command whose file prepares in the background: what fails at once is returned at
    // once; otherwise the alias is open, and settled runs on this thread with kMediaOk once the
    // file is ready or kMediaCannotOpen once it has failed (the alias is then no longer open).
    // Commands to the alias may come meanwhile; those on the pictures wait for the preparation.
    MediaError OpenInBackground(std::string_view command, std::function<void(MediaError)> settled);

private:
    // The device of an alias; one whose preparation failed is closed on the way.
    MediaPlayer* Find(const std::string& alias);

    std::map<std::string, std::unique_ptr<MediaPlayer>> open_;
};

// Commands to the program's own devices. The reply is cut to replyLength - 1 characters, what a
// buffer of that size holds besides its terminator.
MediaError SendMediaCommand(std::string_view command);
MediaError SendMediaCommand(std::string_view command, std::string& reply, std::size_t replyLength);
MediaError SendMediaOpenInBackground(std::string_view command, std::function<void(MediaError)> settled);

// A text that says what went wrong, for any code.
std::string MediaErrorText(MediaError error);

}  // namespace platform
