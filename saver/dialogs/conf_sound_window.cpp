#include "saver/dialogs/conf_sound_window.h"

namespace dialogs {

ConfSound::ConfSound(DialogContext& context) : FormWindow("ConfSound", "ConfSound", 4800, 3600), context_(context) {}

}  // namespace dialogs
