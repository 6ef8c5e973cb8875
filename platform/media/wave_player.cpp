#include "platform/media/wave_player.h"

namespace platform {

namespace {

WavePlayer programWavePlayer;

}  // namespace

bool WavePlayer::Play(const std::string& path, MediaRepeat repeat) {
    Stop();
    sound_ = MediaPlayer::Open(path, MediaContent::Wave, repeat);
    if (!sound_) return false;
    sound_->Play();
    return true;
}

void WavePlayer::Stop() { sound_.reset(); }

bool WavePlayer::IsPlaying() const { return sound_ && sound_->Mode() == MediaMode::Playing; }

bool PlayWaveSound(const std::string& path, MediaRepeat repeat) { return programWavePlayer.Play(path, repeat); }

void StopWaveSound() { programWavePlayer.Stop(); }

}  // namespace platform
