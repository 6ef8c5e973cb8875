/*
 * Plays each image's sound. Files whose extension is not MIDI or MP3 go straight to the wave
 * player. MIDI and MP3 files are opened ahead of time in one of two media aliases and played from
 * there. The slot table in SoundState records whether each alias is free, opened or playing:
 * LoadSound opens into a free slot, PlaySoundFile plays the first opened one, and StopSoundFile
 * closes playing slots and ages unplayed ones. A looping MIDI or MP3 sound relies on the optional
 * Timer11 callback, turned on when play starts and off by a stop from the show.
 */
#include "saverlib/sound_playback.h"

#include "platform/forms/message_box.h"
#include "platform/media/media_commands.h"
#include "platform/media/wave_player.h"
#include "platform/runtime/ascii_case.h"
#include "saverlib/sound_sections.h"
#include "saverlib/text_routines.h"

#include <filesystem>

namespace saver {

namespace {

enum class SoundKind { Midi, Mp3, Wave };

constexpr const char* kSlotAliases[] = {"mdev_1", "mdev_2"};

// By the last three characters of the path, whatever their case.
SoundKind KindOf(const std::string& path) {
    // A path of three characters or fewer is compared whole, so "MID" alone counts as MIDI.
    // Anything else, ".wav" or ".jpg" alike, is treated as a wave.
    const std::string last = platform::AsciiLowerCase(std::string_view(path).substr(path.size() > 3 ? path.size() - 3 : 0));
    if (last == "mid") return SoundKind::Midi;
    if (last == "mp3") return SoundKind::Mp3;
    return SoundKind::Wave;
}

// No normal file at path. A test that fails counts as a file, so playback goes on to try it.
bool SoundFileMissing(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return true;
    // A folder or other non-regular entry counts as missing. A status error other than not found
    // counts as present.
    return !error && !fs::is_regular_file(status);
}

// MIDI files are opened with an explicit sequencer type, as in "open f.mid type sequencer alias
// mdev_1"; MP3 gets a single space.
const char* MiddleOfOpen(SoundKind kind) { return kind == SoundKind::Midi ? " type sequencer " : " "; }

void SwitchTimer11(const SoundState& sound, bool enabled) {
    // The callback may be unset, and then switching the timer does nothing.
    if (sound.EnableTimer11) sound.EnableTimer11(enabled);
}

void CloseSlot(SoundState& sound, std::size_t slot) {
    // Stop is sent before close so a playing alias is halted first. The slot is then marked free
    // and not unplayed, whatever the commands returned.
    platform::SendMediaCommand(std::string("stop ") + kSlotAliases[slot]);
    platform::SendMediaCommand(std::string("close ") + kSlotAliases[slot]);
    sound.SoundSlotState[slot] = kSlotFree;
    sound.SoundSlotUnplayed[slot] = false;
}

// A slot still opened but unplayed at two stops in a row belongs to an image already gone (its
// sound was never played); freeing it keeps both slots from filling up. A slot opened just before
// this stop, for the image coming in, is only marked.
void FreeUnplayedSlots(SoundState& sound) {
    for (std::size_t slot = 0; slot < sound.SoundSlotState.size(); ++slot) {
        if (sound.SoundSlotState[slot] != kSlotOpened) continue;
        if (sound.SoundSlotUnplayed[slot])
            CloseSlot(sound, slot);
        else
            sound.SoundSlotUnplayed[slot] = true;
    }
}

}  // namespace

void PrepareImageSound(SaverContext& context, const std::string& imageName, std::string& path) {
    if (context.sound.SoundOff == 1) return;
    // A sound for all images overrides the per-image one. Otherwise ReadImageSound runs, and it
    // also refreshes AllImagesSound from the settings file.
    if (!context.sound.AllImagesSound.empty())
        path = FullSoundPath(context.settings, context.sound.AllImagesSound);
    else
        ReadImageSound(context, context.settings.WindowsDir, imageName, path);
    if (!path.empty()) LoadSound(context, path);
}

void LoadSound(SaverContext& context, const std::string& path) {
    SoundState& sound = context.sound;
    if (sound.SoundOff == 1) return;
    const std::string p = GetShortFileName(path);
    const SoundKind kind = KindOf(p);
    // Waves are never opened here; PlaySoundFile hands them to the wave player.
    if (kind == SoundKind::Wave) return;
    const char* middle = MiddleOfOpen(kind);

    std::size_t slot = 0;
    // Slot 0 is preferred; slot 1 is used only while slot 0 is taken.
    if (sound.SoundSlotState[0] != kSlotFree) {
        if (sound.SoundSlotState[1] != kSlotFree) {
            platform::ShowMessage("Internal Error; Can not load " + p);
            return;
        }
        slot = 1;
    }
    // Only an open that worked takes the slot, so sounds that cannot be opened never fill both.
    if (platform::SendMediaCommand("open " + p + middle + "alias " + kSlotAliases[slot]) != platform::kMediaOk) return;
    sound.SoundSlotState[slot] = kSlotOpened;
    sound.SoundSlotUnplayed[slot] = false;
}

void PlaySoundFile(SaverContext& context, const std::string& path, std::int16_t loopMode) {
    SoundState& sound = context.sound;
    sound.SoundPlaying = 0;
    // SoundPlaying is cleared first, so every early return leaves it at 0; it becomes -1 only once
    // these checks pass.
    if (sound.SoundOff == 1 || sound.SoundFileCount == 0 || path.empty()) return;
    if (SoundFileMissing(path)) return;

    if (KindOf(path) == SoundKind::Wave) {
        // The wave player loops by itself.
        platform::PlayWaveSound(path, loopMode == 1 ? platform::MediaRepeat::Loop : platform::MediaRepeat::Once);
    } else {
        std::size_t slot = 0;
        while (slot < sound.SoundSlotState.size() && sound.SoundSlotState[slot] != kSlotOpened) ++slot;
        if (slot < sound.SoundSlotState.size()) {
            platform::SendMediaCommand(std::string("play ") + kSlotAliases[slot]);
            sound.SoundSlotState[slot] = kSlotPlaying;
        } else {
            platform::ShowMessage("Internal Error; Can not play" + path);
        }
        if (loopMode == 1) SwitchTimer11(sound, true);
    }
    sound.SoundPlaying = -1;
}

namespace {

void StopSounds(SoundState& sound, std::int16_t stopAll) {
    platform::StopWaveSound();
    for (std::size_t slot = 0; slot < sound.SoundSlotState.size(); ++slot)
        if (sound.SoundSlotState[slot] == kSlotPlaying || stopAll == -1) CloseSlot(sound, slot);
    sound.SoundPlaying = 0;
}

}  // namespace

void StopSoundFile(SaverContext& context, std::int16_t stopAll, std::int16_t fromTimer) {
    SoundState& sound = context.sound;
    // Aging runs before the timer check, so even a stop that returns early still ages unplayed
    // slots. With stopAll -1 the aging is skipped, because every slot is closed below anyway.
    if (stopAll != -1) FreeUnplayedSlots(sound);
    if (fromTimer == -1) {
        if (sound.SoundFileCount == 0 || sound.SoundPlaying == 0) return;
        SwitchTimer11(sound, false);
    }
    StopSounds(sound, stopAll);
}

std::string ListenToSound(SoundState& sound, const std::string& path) {
    StopListening(sound);
    const SoundKind kind = KindOf(path);
    if (kind == SoundKind::Wave) {
        const platform::MediaError error = platform::PlayWaveSound(path, platform::MediaRepeat::Once);
        if (error != platform::kMediaOk) return platform::MediaErrorText(error);
    } else {
        // StopListening has just freed both slots, so slot 0 is used without checking.
        const std::string alias = kSlotAliases[0];
        platform::MediaError error = platform::SendMediaCommand("open " + GetShortFileName(path) + MiddleOfOpen(kind) + "alias " + alias);
        if (error != platform::kMediaOk) return platform::MediaErrorText(error);
        sound.SoundSlotState[0] = kSlotOpened;
        error = platform::SendMediaCommand("play " + alias);
        if (error != platform::kMediaOk) {
            // A failed play closes the alias just opened and frees slot 0 before the error text is
            // returned.
            CloseSlot(sound, 0);
            return platform::MediaErrorText(error);
        }
        sound.SoundSlotState[0] = kSlotPlaying;
    }
    sound.SoundPlaying = -1;
    return {};
}

void StopListening(SoundState& sound) { StopSounds(sound, -1); }

}  // namespace saver
