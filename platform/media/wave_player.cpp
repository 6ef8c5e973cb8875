/*
 * Keeps at most one wave sound open in a single WavePlayer for the whole program. Play replaces
 * whatever is playing, and releasing the MediaPlayer stops it.
 */
#include "platform/media/wave_player.h"

namespace platform {

namespace {

WavePlayer programWavePlayer;

}  // namespace

MediaError WavePlayer::Play(const std::string& path, MediaRepeat repeat) {
    Stop();
    sound_ = MediaPlayer::Open(path, MediaContent::Wave, repeat);
    if (!sound_) return kMediaCannotOpen;
    // A sound with no output is closed and reported instead of being played into nothing.
    if (sound_->SoundGoesNowhere()) {
        sound_.reset();
        return kMediaNoSoundOutput;
    }
    sound_->Play();
    return kMediaOk;
}

void WavePlayer::Stop() { sound_.reset(); }

bool WavePlayer::IsPlaying() const { return sound_ && sound_->Mode() == MediaMode::Playing; }

MediaError PlayWaveSound(const std::string& path, MediaRepeat repeat) { return programWavePlayer.Play(path, repeat); }

void StopWaveSound() { programWavePlayer.Stop(); }

}  // namespace platform
