/*
 * Parses multimedia command strings into typed commands and carries them out on media players kept
 * by alias. ParseMediaCommand takes the verb from the first word and hands the rest to ParseOpen
 * or to ParseAliasCommand, which match the words against fixed patterns and lower aliases so that
 * case never matters. MediaDevices::Send runs a parsed command against its map of open players.
 * OpenInBackground adds a player that is still preparing and reports the outcome later through a
 * callback. The SendMedia functions all work on one program-wide set of devices held here.
 */
#include "platform/media/media_commands.h"

#include "platform/desktop/window_handle.h"
#include "platform/runtime/ascii_case.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The devices behind SendMediaCommand and SendMediaOpenInBackground, shared by all their callers.
MediaDevices programDevices;

std::string Lower(std::string_view text) { return AsciiLowerCase(text); }

// Only the text is lowered, so word must already be lowercase; "Play" and "PLAY" both match
// "play".
bool IsWord(std::string_view text, std::string_view word) { return Lower(text) == word; }

// Strips spaces only, not other blanks; an empty or all-space text gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Splits on runs of spaces, so "  a  bb c " gives a, bb and c; the views point into the caller's
// text.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    for (text = TrimBlanks(text); !text.empty(); text = TrimBlanks(text)) {
        const std::size_t end = std::min(text.find(' '), text.size());
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return words;
}

// The text before its last word, and that word.
std::pair<std::string_view, std::string_view> SplitLastWord(std::string_view text) {
    // For " x  y z " this gives "x  y" and "z"; a single word gives an empty front, and an empty
    // text gives two empty parts.
    text = TrimBlanks(text);
    const std::size_t blank = text.rfind(' ');
    if (blank == std::string_view::npos) return {{}, text};
    return {TrimBlanks(text.substr(0, blank)), text.substr(blank + 1)};
}

// Any, like an open without a type, skips the file's header check and is the one content that gets
// a video sink in the player.
std::optional<MediaContent> DeviceContent(std::string_view type) {
    if (IsWord(type, "sequencer")) return MediaContent::Midi;
    if (IsWord(type, "waveaudio")) return MediaContent::Wave;
    if (IsWord(type, "mpegvideo")) return MediaContent::Any;
    return std::nullopt;
}

ParsedMediaCommand Failed(MediaError error) { return {error, {}}; }

// Words are taken from the end: "alias <alias>", then "type <device>"; what is left is the file.
ParsedMediaCommand ParseOpen(std::string_view arguments) {
    MediaCommand command;
    // Trace for "\"a b.wav\" type waveaudio alias Snd": alias is "Snd" and aliasKeyword is
    // "alias", and the alias is stored as "snd".
    auto [beforeAlias, alias] = SplitLastWord(arguments);
    auto [rest, aliasKeyword] = SplitLastWord(beforeAlias);
    if (alias.empty() || !IsWord(aliasKeyword, "alias")) return Failed(kMediaBadArguments);
    command.alias = Lower(alias);

    // When the word two before the end is "type", the next word must be a known device or the
    // command fails; otherwise both words stay in the file name and content stays Any.
    auto [beforeType, type] = SplitLastWord(rest);
    auto [beforeTypeKeyword, typeKeyword] = SplitLastWord(beforeType);
    if (IsWord(typeKeyword, "type")) {
        const std::optional<MediaContent> content = DeviceContent(type);
        if (!content) return Failed(kMediaBadArguments);
        command.content = *content;
        rest = beforeTypeKeyword;
    }

    // Only a pair of enclosing quotes is removed, so "\"a b.wav\"" becomes a b.wav, while a lone
    // quote stays as written.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    // Rejects "alias x" and "type waveaudio alias x", which name no file.
    if (rest.empty()) return Failed(kMediaBadArguments);
    command.file = std::string(rest);
    return {kMediaOk, std::move(command)};
}

// In a tail, the place of a whole number.
constexpr std::string_view kNumber = "#";

// A verb that addresses an open alias, with a tail matched word for word; the kNumber slots are
// collected in order.
struct AliasVerb {
    std::string_view name;
    MediaVerb verb;
    std::vector<std::string_view> tail;  // the words that must follow the alias
};

const AliasVerb kAliasVerbs[] = {{"play", MediaVerb::Play, {}},
                                 {"stop", MediaVerb::Stop, {}},
                                 {"close", MediaVerb::Close, {}},
                                 {"status", MediaVerb::StatusMode, {"mode"}},
                                 {"seek", MediaVerb::SeekToStart, {"to", "start"}},
                                 {"window", MediaVerb::Window, {"handle", kNumber}},
                                 {"where", MediaVerb::WhereDestination, {"destination"}},
                                 {"put", MediaVerb::PutDestination, {"destination", "at", kNumber, kNumber, kNumber, kNumber}}};

// from_chars accepts a leading minus but no plus or spaces, and every character must be used: "-5"
// gives -5, while "+5", "5x" and values beyond 64 bits give nothing.
std::optional<std::int64_t> WholeNumber(std::string_view word) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

bool Within32Bits(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

// The words after the alias of a play: "reverse" and "fullscreen", each at most once, in any order.
bool TakePlayWords(const std::vector<std::string_view>& words, MediaCommand& command) {
    bool reverse = false, fullScreen = false;
    // Index 0 is the alias, so "play snd fullscreen reverse" is accepted, while a repeated or
    // unknown word fails the command.
    for (std::size_t i = 1; i < words.size(); ++i) {
        bool* flag = IsWord(words[i], "reverse") ? &reverse : IsWord(words[i], "fullscreen") ? &fullScreen : nullptr;
        if (!flag || *flag) return false;
        *flag = true;
    }
    command.direction = reverse ? MediaDirection::Reverse : MediaDirection::Forward;
    command.view = fullScreen ? MediaView::FullScreen : MediaView::Window;
    return true;
}

// The numbers of a window or put command, checked for what they stand for.
bool TakeNumbers(const std::vector<std::int64_t>& numbers, MediaCommand& command) {
    if (command.verb == MediaVerb::Window) {
        // A handle is written as a signed or an unsigned 32-bit number.
        if (numbers[0] < std::numeric_limits<std::int32_t>::min() || numbers[0] > std::numeric_limits<std::uint32_t>::max())
            return false;
        // Negatives wrap, so -1 and 4294967295 name the same handle.
        command.windowHandle = static_cast<std::uint32_t>(numbers[0]);
    } else if (command.verb == MediaVerb::PutDestination) {
        // All four must fit an int before the casts; x and y may be negative, but width and height
        // may not.
        if (!std::all_of(numbers.begin(), numbers.end(), Within32Bits) || numbers[2] < 0 || numbers[3] < 0) return false;
        command.destination = QRect(static_cast<int>(numbers[0]), static_cast<int>(numbers[1]), static_cast<int>(numbers[2]),
                                    static_cast<int>(numbers[3]));
    }
    return true;
}

const AliasVerb* FindAliasVerb(std::string_view name) {
    for (const AliasVerb& verb : kAliasVerbs)
        if (IsWord(name, verb.name)) return &verb;
    return nullptr;
}

ParsedMediaCommand ParseAliasCommand(const AliasVerb& verb, std::string_view arguments) {
    // words[0] is the alias, so "seek snd to start" gives three words against a tail of two.
    const std::vector<std::string_view> words = Words(arguments);
    if (words.empty()) return Failed(kMediaBadArguments);
    MediaCommand command;
    command.verb = verb.verb;
    command.alias = Lower(words[0]);
    if (verb.verb == MediaVerb::Play)
        return TakePlayWords(words, command) ? ParsedMediaCommand{kMediaOk, std::move(command)} : Failed(kMediaBadArguments);

    // Extra or missing words fail before any word is checked, which also keeps words[i + 1] in
    // range below.
    if (words.size() != verb.tail.size() + 1) return Failed(kMediaBadArguments);
    std::vector<std::int64_t> numbers;
    for (std::size_t i = 0; i < verb.tail.size(); ++i) {
        // Keyword slots must match the word in any case; number slots need a whole number, and
        // TakeNumbers checks its range later.
        if (verb.tail[i] != kNumber) {
            if (!IsWord(words[i + 1], verb.tail[i])) return Failed(kMediaBadArguments);
        } else if (const std::optional<std::int64_t> number = WholeNumber(words[i + 1])) {
            numbers.push_back(*number);
        } else {
            return Failed(kMediaBadArguments);
        }
    }
    if (!TakeNumbers(numbers, command)) return Failed(kMediaBadArguments);
    return {kMediaOk, std::move(command)};
}

}  // namespace

// Arguments keep their leading space for the parsers to trim; an empty or blank text has an empty
// verb and is reported as an unknown command.
ParsedMediaCommand ParseMediaCommand(std::string_view text) {
    text = TrimBlanks(text);
    const std::size_t verbEnd = std::min(text.find(' '), text.size());
    const std::string_view verb = text.substr(0, verbEnd);
    const std::string_view arguments = text.substr(verbEnd);
    if (IsWord(verb, "open")) return ParseOpen(arguments);
    if (const AliasVerb* aliasVerb = FindAliasVerb(verb)) return ParseAliasCommand(*aliasVerb, arguments);
    return Failed(kMediaUnknownCommand);
}

MediaError MediaDevices::Send(std::string_view text, std::string& reply) {
    // Cleared first, so every failure and every command other than status and where leaves reply
    // empty.
    reply.clear();
    ParsedMediaCommand parsed = ParseMediaCommand(text);
    if (parsed.error != kMediaOk) return parsed.error;
    MediaCommand& command = parsed.command;

    if (command.verb == MediaVerb::Open) {
        // Checked before the file is touched, so the device already under this alias stays as it
        // is.
        if (open_.contains(command.alias)) return kMediaAliasInUse;
        // Open blocks until preparation ends or its time limit passes; null means the content
        // check or preparation failed.
        std::unique_ptr<MediaPlayer> player = MediaPlayer::Open(command.file, command.content);
        if (!player) return kMediaCannotOpen;
        open_.emplace(command.alias, std::move(player));
        return kMediaOk;
    }

    MediaPlayer* const device = Find(command.alias);
    if (!device) return kMediaAliasNotOpen;
    MediaPlayer& player = *device;
    // HasVideo first finishes any pending preparation, so picture commands to a background open
    // wait for it.
    const bool picturesAsked = command.verb == MediaVerb::Window || command.verb == MediaVerb::WhereDestination ||
                               command.verb == MediaVerb::PutDestination;
    if (picturesAsked && !player.HasVideo()) return kMediaNoPicture;
    switch (command.verb) {
    case MediaVerb::Play:
        // Play is started before the sound check, so the error below still leaves the device
        // playing.
        player.Play(command.direction, command.view);
        // A clip's pictures still show without sound.
        if (player.SoundGoesNowhere() && !player.HasVideo()) return kMediaNoSoundOutput;
        break;
    case MediaVerb::Stop: player.Stop(); break;
    case MediaVerb::Close: open_.erase(command.alias); break;
    case MediaVerb::StatusMode: reply = player.Mode() == MediaMode::Playing ? "playing" : "stopped"; break;
    case MediaVerb::SeekToStart: player.SeekToStart(); break;
    case MediaVerb::Window: {
        QWidget* window = WindowOfHandle(command.windowHandle);
        // An unknown handle leaves the player's window as it was.
        if (!window) return kMediaNoWindow;
        player.SetVideoWindow(window);
        break;
    }
    case MediaVerb::WhereDestination: {
        const QRect destination = player.VideoDestination();
        // Gives the four numbers in put's order: a 640 by 480 picture at 10,20 gives "10 20 640
        // 480".
        reply = std::to_string(destination.x()) + " " + std::to_string(destination.y()) + " " +
                std::to_string(destination.width()) + " " + std::to_string(destination.height());
        break;
    }
    case MediaVerb::PutDestination: player.SetVideoDestination(command.destination); break;
    case MediaVerb::Open: break;
    }
    return kMediaOk;
}

MediaError MediaDevices::OpenInBackground(std::string_view text, std::function<void(MediaError)> settled) {
    const ParsedMediaCommand parsed = ParseMediaCommand(text);
    if (parsed.error != kMediaOk) return parsed.error;
    const MediaCommand& command = parsed.command;
    if (command.verb != MediaVerb::Open) return kMediaBadArguments;
    if (open_.contains(command.alias)) return kMediaAliasInUse;
    // Begin returns once preparation has started; failures it sees at once are returned here, and
    // later ones reach settled.
    std::unique_ptr<MediaPlayer> player = MediaPlayer::Begin(command.file, command.content);
    if (!player) return kMediaCannotOpen;
    // A reference to the player owned by the map, valid until its alias is closed or dropped by
    // Find.
    MediaPlayer& opened = *open_.emplace(command.alias, std::move(player)).first->second;
    // Runs only while the device is open: closing it drops the wait.
    opened.WhenSettled([&opened, settled = std::move(settled)] {
        // A passed time limit also counts as ready, so settled then gets kMediaOk.
        settled(opened.Readiness() == MediaReadiness::Failed ? kMediaCannotOpen : kMediaOk);
    });
    return kMediaOk;
}

MediaPlayer* MediaDevices::Find(const std::string& alias) {
    const auto device = open_.find(alias);
    if (device == open_.end()) return nullptr;
    // A failed background open is erased here and reads as not open, so its alias can be opened
    // again.
    if (device->second->Readiness() != MediaReadiness::Failed) return device->second.get();
    open_.erase(device);
    return nullptr;
}

MediaError SendMediaCommand(std::string_view command) {
    std::string ignored;
    return programDevices.Send(command, ignored);
}

MediaError SendMediaCommand(std::string_view command, std::string& reply, std::size_t replyLength) {
    const MediaError error = programDevices.Send(command, reply);
    // Leaves room for a terminator: with replyLength 8, "10 20 640 480" becomes "10 20 6", and 0
    // or 1 give an empty reply; the error is returned whatever the cut.
    reply.resize(std::min(reply.size(), replyLength > 0 ? replyLength - 1 : 0));
    return error;
}

MediaError SendMediaOpenInBackground(std::string_view command, std::function<void(MediaError)> settled) {
    return programDevices.OpenInBackground(command, std::move(settled));
}

std::string MediaErrorText(MediaError error) {
    switch (error) {
    case kMediaOk: return "The command was carried out.";
    case kMediaUnknownCommand: return "The media command is not known.";
    case kMediaBadArguments: return "The media command has missing, unexpected or unknown words.";
    case kMediaAliasNotOpen: return "No media device is open under this alias.";
    case kMediaAliasInUse: return "A media device is already open under this alias.";
    case kMediaCannotOpen: return "The media file cannot be opened or played.";
    case kMediaNoWindow: return "No window has this handle.";
    case kMediaNoPicture: return "The media file has no pictures.";
    case kMediaNoSoundOutput: return "This computer has no sound output.";
    // Codes outside the table still get a message.
    default: return "Unknown media error.";
    }
}

}  // namespace platform
