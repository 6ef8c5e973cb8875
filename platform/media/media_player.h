#pragma once
// One sound or clip file played in the background: the typed media API under the multimedia
// command strings and the wave player. Sound goes to the system's audio device, or to the sink that
// the environment variable below describes (tests render into a file or nowhere); the pictures of a
// clip go to a window of ours once one is given.
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace platform {

// A pipeline description such as "fakesink" or "filesink location=/tmp/out.raw"; read each time
// a file is opened, and only from this variable.
inline constexpr const char* kAudioSinkVariable = "MEDIA_AUDIO_SINK";

// The General MIDI sound font that MIDI files are rendered with.
inline constexpr const char* kMidiSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// What the file must hold to be opened; a device of one type opens nothing else.
enum class MediaContent { Any, Midi, Wave };
enum class MediaRepeat { Once, Loop };
enum class MediaMode { Stopped, Playing };
enum class MediaDirection { Forward, Reverse };
// Pictures inside their destination, or over the whole window with their shape kept.
enum class MediaView { Window, FullScreen };
// How far an open has got: preparing in the background, ready to play, or failed to prepare.
enum class MediaReadiness { Preparing, Ready, Failed };

class MediaPlayer {
public:
    // Opens and prepares path, ready to play from its start; nullptr when the file is missing,
    // is not of the content asked for, or cannot be decoded. Only content Any plays pictures.
    static std::unique_ptr<MediaPlayer> Open(const std::string& path, MediaContent content,
                                             MediaRepeat repeat = MediaRepeat::Once);
    // Opens path and leaves it to prepare in the background; nullptr only for what fails at once
    // (a missing file, other content, no pipeline). Every call below may be made meanwhile; those
    // that need the pictures' size wait for the preparation.
    static std::unique_ptr<MediaPlayer> Begin(const std::string& path, MediaContent content,
                                              MediaRepeat repeat = MediaRepeat::Once);
    ~MediaPlayer();  // closes the file
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Plays on from the current position, which an end reached in the same direction does not
    // leave. Where the file's format cannot play backward, Reverse plays forward from the start.
    void Play(MediaDirection direction = MediaDirection::Forward, MediaView view = MediaView::Window);
    // Halts at the current position.
    void Stop();
    // Halts and goes back to the start.
    void SeekToStart();
    // Playing from a Play until a Stop, a seek, the end of the sound or a failure.
    MediaMode Mode() const;
    // True when the computer has no sound output (no device, no sound server), so the sound plays
    // into nothing; known once the sound has reached the output, as it has once prepared.
    bool SoundGoesNowhere() const;

    // Never waits. A preparation that takes longer than its limit counts as ready, as Open does.
    MediaReadiness Readiness() const;
    // settled runs on the thread that began the open once Readiness is no longer Preparing (at
    // once when it is so already); only the latest one given runs, and none once the file is
    // closed.
    void WhenSettled(std::function<void()> settled);

    // True when the file has pictures; the calls below do nothing for one that has none. Each of
    // them waits for a preparation still under way.
    bool HasVideo() const;
    // The window the pictures go to; nullptr: none.
    void SetVideoWindow(QWidget* window);
    // Where on the window the pictures go, in its pixels; at first the corner at their own size.
    QRect VideoDestination() const;
    void SetVideoDestination(const QRect& destination);

private:
    struct Pipeline;
    explicit MediaPlayer(std::unique_ptr<Pipeline> pipeline);
    std::unique_ptr<Pipeline> pipeline_;
};

}  // namespace platform
