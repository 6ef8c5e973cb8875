#include "platform/media_commands.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

MediaDevices programDevices;

// Only A to Z are lowered, and every other byte stays as it is.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
    return lower;
}

bool IsWord(std::string_view text, std::string_view word) { return Lower(text) == word; }

// Only the space character counts as a blank. "  a b " gives "a b", and all blanks give an empty
// view.
std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    // Runs of spaces make no empty words: " song  to start" gives song, to, start.
    for (text = TrimBlanks(text); !text.empty(); text = TrimBlanks(text)) {
        // With no space left, find gives npos, so the rest of the text is the last word.
        const std::size_t end = std::min(text.find(' '), text.size());
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return words;
}

// The text before its last word, and that word.
std::pair<std::string_view, std::string_view> SplitLastWord(std::string_view text) {
    text = TrimBlanks(text);
    const std::size_t blank = text.rfind(' ');
    // A single word comes back with nothing before it: "a.wav alias song" splits into "a.wav
    // alias" and "song".
    if (blank == std::string_view::npos) return {{}, text};
    return {TrimBlanks(text.substr(0, blank)), text.substr(blank + 1)};
}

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
    // Worked through: ` "my file.wav" type waveaudio alias Song` yields alias "song", then the
    // content Wave, and then the file my file.wav once the quotes are taken off.
    auto [beforeAlias, alias] = SplitLastWord(arguments);
    auto [rest, aliasKeyword] = SplitLastWord(beforeAlias);
    if (alias.empty() || !IsWord(aliasKeyword, "alias")) return Failed(kMediaBadArguments);
    command.alias = Lower(alias);

    auto [beforeType, type] = SplitLastWord(rest);
    auto [beforeTypeKeyword, typeKeyword] = SplitLastWord(beforeType);
    // Without "type" as the second-to-last word, those words stay part of the file name. "type"
    // followed by an unknown device fails.
    if (IsWord(typeKeyword, "type")) {
        const std::optional<MediaContent> content = DeviceContent(type);
        if (!content) return Failed(kMediaBadArguments);
        command.content = *content;
        rest = beforeTypeKeyword;
    }

    // Only quotes at both ends are removed. A name may hold spaces, because only the trailing
    // keyword words are split off.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    if (rest.empty()) return Failed(kMediaBadArguments);
    command.file = std::string(rest);
    return {kMediaOk, std::move(command)};
}

struct AliasVerb {
    std::string_view name;
    MediaVerb verb;
    std::vector<std::string_view> tail;  // the words that must follow the alias
};

const AliasVerb kAliasVerbs[] = {{"play", MediaVerb::Play, {}},
                                 {"stop", MediaVerb::Stop, {}},
                                 {"close", MediaVerb::Close, {}},
                                 {"status", MediaVerb::StatusMode, {"mode"}},
                                 {"seek", MediaVerb::SeekToStart, {"to", "start"}}};

const AliasVerb* FindAliasVerb(std::string_view name) {
    for (const AliasVerb& verb : kAliasVerbs)
        if (IsWord(name, verb.name)) return &verb;
    return nullptr;
}

ParsedMediaCommand ParseAliasCommand(const AliasVerb& verb, std::string_view arguments) {
    const std::vector<std::string_view> words = Words(arguments);
    // The alias plus the exact tail: "seek song to start" gives song, to, start, three words for a
    // two-word tail. "status song" lacks "mode" and fails.
    if (words.size() != verb.tail.size() + 1) return Failed(kMediaBadArguments);
    for (std::size_t i = 0; i < verb.tail.size(); ++i)
        if (!IsWord(words[i + 1], verb.tail[i])) return Failed(kMediaBadArguments);
    MediaCommand command;
    command.verb = verb.verb;
    command.alias = Lower(words[0]);
    return {kMediaOk, std::move(command)};
}

}  // namespace

ParsedMediaCommand ParseMediaCommand(std::string_view text) {
    text = TrimBlanks(text);
    const std::size_t verbEnd = std::min(text.find(' '), text.size());
    const std::string_view verb = text.substr(0, verbEnd);
    // The arguments keep their leading space, which both parsers trim.
    const std::string_view arguments = text.substr(verbEnd);
    if (IsWord(verb, "open")) return ParseOpen(arguments);
    if (const AliasVerb* aliasVerb = FindAliasVerb(verb)) return ParseAliasCommand(*aliasVerb, arguments);
    return Failed(kMediaUnknownCommand);
}

MediaError MediaDevices::Send(std::string_view text, std::string& reply) {
    reply.clear();
    ParsedMediaCommand parsed = ParseMediaCommand(text);
    if (parsed.error != kMediaOk) return parsed.error;
    MediaCommand& command = parsed.command;

    if (command.verb == MediaVerb::Open) {
        // An alias already in use fails before any file is touched, and the device open under it
        // stays as it was.
        if (open_.contains(command.alias)) return kMediaAliasInUse;
        // Open prepares the file before returning, so the device is ready once the command
        // succeeds.
        std::unique_ptr<MediaPlayer> player = MediaPlayer::Open(command.file, command.content);
        if (!player) return kMediaCannotOpen;
        open_.emplace(command.alias, std::move(player));
        return kMediaOk;
    }

    const auto device = open_.find(command.alias);
    if (device == open_.end()) return kMediaAliasNotOpen;
    MediaPlayer& player = *device->second;
    switch (command.verb) {
    case MediaVerb::Play: player.Play(); break;
    case MediaVerb::Stop: player.Stop(); break;
    // Erasing destroys the player, which closes its file. The player reference is not used after
    // this.
    case MediaVerb::Close: open_.erase(device); break;
    // The reply is set only by this verb; for all others Send leaves it empty, having cleared it
    // first.
    case MediaVerb::StatusMode: reply = player.Mode() == MediaMode::Playing ? "playing" : "stopped"; break;
    case MediaVerb::SeekToStart: player.SeekToStart(); break;
    case MediaVerb::Open: break;
    }
    return kMediaOk;
}

MediaError SendMediaCommand(std::string_view command) {
    std::string ignored;
    return programDevices.Send(command, ignored);
}

MediaError SendMediaCommand(std::string_view command, std::string& reply, std::size_t replyLength) {
    const MediaError error = programDevices.Send(command, reply);
    // replyLength counts a terminator's place, as a C buffer does. A length of 8 keeps all of
    // "playing", 7 keeps "playin", and 0 or 1 keep nothing.
    reply.resize(std::min(reply.size(), replyLength > 0 ? replyLength - 1 : 0));
    return error;
}

std::string MediaErrorText(MediaError error) {
    switch (error) {
    case kMediaOk: return "The command was carried out.";
    case kMediaUnknownCommand: return "The media command is not known.";
    case kMediaBadArguments: return "The media command has missing, unexpected or unknown words.";
    case kMediaAliasNotOpen: return "No media device is open under this alias.";
    case kMediaAliasInUse: return "A media device is already open under this alias.";
    case kMediaCannotOpen: return "The media file cannot be opened or played.";
    // Any value not listed above gets this text.
    default: return "Unknown media error.";
    }
}

}  // namespace platform
