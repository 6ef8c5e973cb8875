#pragma once
// The sound of each image: MIDI and MP3 files through the multimedia device in two slots, every
// other file through the wave player; a looping MIDI or MP3 sound is restarted by the show's
// Timer11, which these procedures switch.
#include "saverlib/saver_context.h"

#include <cstdint>
#include <string>

namespace saver {

// Finds and opens the sound of imageName (a bare file name); path is left as it was while sounds
// are off, and keeps its long form.
void PrepareImageSound(SaverContext& context, const std::string& imageName, std::string& path);
// Opens a MIDI or MP3 file in a free slot.
void LoadSound(SaverContext& context, const std::string& path);
// loopMode 1 loops, any other value plays once.
void PlaySoundFile(SaverContext& context, const std::string& path, std::int16_t loopMode);
// stopAll -1 stops and frees every slot, else only playing ones; fromTimer -1 is a call from the
// show, which stops only while the project has sounds and one was started.
void StopSoundFile(SaverContext& context, std::int16_t stopAll, std::int16_t fromTimer);

// A sound chooser's listening: whatever plays is stopped and closed first, then path plays once,
// each media command checked. Empty when it plays, else the media layer's text of what failed.
std::string ListenToSound(SoundState& sound, const std::string& path);
// Stops every sound and frees both slots.
void StopListening(SoundState& sound);

}  // namespace saver
