#pragma once
// The asynchronous wave player: one wave sound at a time, played once or looping in the
// background while the caller goes on.
#include "platform/media/media_player.h"

#include <memory>
#include <string>

namespace platform {

class WavePlayer {
public:
    // Stops what plays and starts path. False, and silence, when path is not a wave file or
    // cannot be played; no default sound ever stands in for it.
    bool Play(const std::string& path, MediaRepeat repeat);
    void Stop();
    bool IsPlaying() const;

private:
    std::unique_ptr<MediaPlayer> sound_;
};

// The program's own wave player, as each program has one.
bool PlayWaveSound(const std::string& path, MediaRepeat repeat);
void StopWaveSound();

}  // namespace platform
