#pragma once
// The state that the library's modules share, one struct per module, owned by the program.
#include "saverlib/desktop_state.h"
#include "saverlib/image_list_state.h"
#include "saverlib/random_state.h"
#include "saverlib/records_state.h"
#include "saverlib/settings_state.h"
#include "saverlib/sound_state.h"

#include <cstdint>

namespace saver {

struct SaverContext {
    SettingsState settings;
    UserRecordState user;
    ProjectRecord Project;
    ImageListState images;
    RandomState random;
    SoundState sound;
    DesktopState desktop;
    std::int16_t QuitFlag = 0;  // -1: any part of the engine ends the show
};

}  // namespace saver
