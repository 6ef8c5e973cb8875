#pragma once
// Sound files made by the tests themselves, and an audio output that renders into a file, so a
// test can tell that a sound really played. Header only: the suites that play sounds include it.
#include "platform/media/media_player.h"
#include "tests/support/engine_run.h"

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace testsupport {

inline void AppendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The PCM samples of a square wave: 16-bit mono at 8000 Hz, 400 Hz.
inline std::string SquareWaveSamples(int milliseconds) {
    std::string samples;
    for (int i = 0; i < milliseconds * 8; ++i)
        AppendLittleEndian(samples, static_cast<std::uint16_t>((i / 10) % 2 ? 8000 : -8000), 2);
    return samples;
}

// A RIFF WAVE file holding samples (16-bit mono at 8000 Hz).
inline std::string WaveFile(const std::string& samples) {
    std::string bytes = "RIFF";
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(36 + samples.size()), 4);
    bytes += "WAVEfmt ";
    AppendLittleEndian(bytes, 16, 4);
    AppendLittleEndian(bytes, 1, 2);  // PCM
    AppendLittleEndian(bytes, 1, 2);  // mono
    AppendLittleEndian(bytes, 8000, 4);
    AppendLittleEndian(bytes, 16000, 4);
    AppendLittleEndian(bytes, 2, 2);
    AppendLittleEndian(bytes, 16, 2);
    bytes += "data";
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(samples.size()), 4);
    return bytes + samples;
}

// A Standard MIDI File of one track: a rising chord of three piano notes, each a quarter long.
inline std::string MidiFile() {
    std::string events;
    for (char note : {60, 64, 67}) {
        events += std::string("\x00\x90", 2) + note + '\x64';  // at once: note on, velocity 100
        events += std::string("\x60\x80", 2) + note + '\x00';  // 96 ticks later: note off
    }
    events += std::string("\x00\xFF\x2F\x00", 4);  // end of track
    std::string bytes = "MThd";
    bytes += std::string("\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 10);  // format 0, one track, 96 ticks a quarter
    bytes += "MTrk";
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((events.size() >> shift) & 0xFF));
    return bytes + events;
}

// Encodes about a second of a test tone as MP3 at path; false when the encoder did not run.
inline bool EncodeMp3(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QProcess encoder;
    encoder.start("gst-launch-1.0", QStringList{"-q", "audiotestsrc", "num-buffers=40", "!", "lamemp3enc", "!",
                                                "filesink", "location=" + QString::fromStdString(path)});
    return encoder.waitForFinished(60000) && encoder.exitStatus() == QProcess::NormalExit && encoder.exitCode() == 0;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::optional<std::string> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::uintmax_t FileSize(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// Audible output holds samples that are not zero.
inline bool HoldsSound(const std::string& path) {
    const std::optional<std::string> bytes = ReadBytes(path);
    return bytes && std::any_of(bytes->begin(), bytes->end(), [](char c) { return c != 0; });
}

// While it lives, every sound opened goes to the sink that description names.
class ScopedAudioSink {
public:
    explicit ScopedAudioSink(const std::string& description) {
        if (const char* old = std::getenv(platform::kAudioSinkVariable)) saved_ = old;
        setenv(platform::kAudioSinkVariable, description.c_str(), 1);
    }
    ~ScopedAudioSink() {
        if (saved_)
            setenv(platform::kAudioSinkVariable, saved_->c_str(), 1);
        else
            unsetenv(platform::kAudioSinkVariable);
    }
    ScopedAudioSink(const ScopedAudioSink&) = delete;
    ScopedAudioSink& operator=(const ScopedAudioSink&) = delete;

private:
    std::optional<std::string> saved_;
};

// Every sound opened renders its audio into output, as fast as it can be decoded or at the pace
// of playback.
class FileAudioOutput : public ScopedAudioSink {
public:
    enum class Pace { Fast, RealTime };
    FileAudioOutput(const std::string& output, Pace pace)
        : ScopedAudioSink(std::string("filesink ") + (pace == Pace::RealTime ? "sync=true " : "") +
                          "buffer-mode=unbuffered location=\"" + output + "\"") {}
};

// Plays a short sound at the pace of playback to its end, writing into scratchFolder, so that a
// sound that was stopped but kept going would have written more meanwhile. False when it failed.
inline bool LetPlaybackTimePass(const std::string& scratchFolder) {
    const std::string wave = scratchFolder + "/ruler.wav";
    WriteBytes(wave, WaveFile(SquareWaveSamples(300)));
    FileAudioOutput ruler(scratchFolder + "/ruler.raw", FileAudioOutput::Pace::RealTime);
    std::unique_ptr<platform::MediaPlayer> player = platform::MediaPlayer::Open(wave, platform::MediaContent::Wave);
    if (!player) return false;
    player->Play();
    return WaitUntil([&] { return player->Mode() == platform::MediaMode::Stopped; }) && FileSize(scratchFolder + "/ruler.raw") > 0;
}

}  // namespace testsupport
