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
    // -1 while a password guards the desktop: then only the password or a request from outside
    // ends the show, never a file or folder that cannot be shown.
    std::int16_t ShowLocked = 0;
    // The input rules ended the show: a locked one through its password.
    bool EndedThroughInput = false;
};

// A file or folder that cannot be shown ends the show, unless the show is locked: it then goes on
// without that file.
inline void EndShowOnFault(SaverContext& context) {
    if (context.ShowLocked != -1) context.QuitFlag = -1;
}

}  // namespace saver
