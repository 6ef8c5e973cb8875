#pragma once
// The sound and text variables of the image being shown, and the two sound slots of the
// multimedia device under the aliases "mdev_1" and "mdev_2".
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace saver {

// Sound slot states.
inline constexpr std::int16_t kSlotFree = 0;
inline constexpr std::int16_t kSlotOpened = 1;   // an open that worked
inline constexpr std::int16_t kSlotPlaying = 2;  // a play was sent

// The header and footer texts of one image, or of all images.
struct ImageTextRecord {
    std::int16_t CommonTextFlag = 0;
    std::array<std::string, 3> HeaderLines;
    std::array<std::string, 3> FooterLines;
    std::int16_t HeaderFontSize = 0;
    std::int16_t FooterFontSize = 0;
    std::string HeaderFontName;
    std::string FooterFontName;
    std::array<std::int16_t, 3> HeaderStyle{};  // bold, italic, underline; 1 = on
    std::array<std::int16_t, 3> FooterStyle{};
    std::int32_t HeaderColor = 0;  // index of the 16 standard colours
    std::int32_t FooterColor = 0;
    std::int16_t HeaderLocation = 0;  // 0 centred, 1 left corner, 2 right corner
    std::int16_t FooterLocation = 0;

    friend bool operator==(const ImageTextRecord&, const ImageTextRecord&) = default;
};

struct SoundState {
    std::int16_t SoundFileCount = 0;  // 0: the project has no sounds and none is ever played
    std::int16_t SoundOff = 0;        // 1: the user switched sounds off
    std::string AllImagesSound;       // the raw all-images value of the last read, or empty

    ImageTextRecord TextRecord;

    // Index 0 is slot 1 ("mdev_1"), index 1 slot 2 ("mdev_2").
    std::array<std::int16_t, 2> SoundSlotState{};
    // Set on a slot that was opened but not played when a stop came; the next stop frees it.
    std::array<bool, 2> SoundSlotUnplayed{};
    std::int16_t SoundPlaying = 0;  // -1 after a sound was started

    // Switches the show's sound-loop timer (Timer11) on or off; empty where no show runs.
    std::function<void(bool enabled)> EnableTimer11;
};

}  // namespace saver
