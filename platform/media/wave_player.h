#pragma once
// The asynchronous wave player: one wave sound at a time, played once or looping in the
// background while the caller goes on.
#include "platform/media/media_commands.h"
#include "platform/media/media_player.h"

#include <memory>
#include <string>

namespace platform {

class WavePlayer {
public:
    // Stops what plays and starts path. kMediaCannotOpen, and silence, when path is not a wave file
    // or cannot be played, kMediaNoSoundOutput when the computer has no sound output; no default
    // sound ever stands in for it.
    MediaError Play(const std::string& path, MediaRepeat repeat);
    void Stop();
    bool IsPlaying() const;

private:
    std::unique_ptr<MediaPlayer> sound_;
};

// The program's own wave player, as each program has one.
MediaError PlayWaveSound(const std::string& path, MediaRepeat repeat);
void StopWaveSound();

}  // namespace platform
