#pragma once
// The configuration windows' shared variables and the one loaded instance of each window.
#include "platform/forms/form_window.h"

#include <cstdint>

namespace dialogs {

class About;
class Options;
class SelDir;
class IntUpdate;
class IntUpdStatus;
class ConfSound;
class ChkPass;
class PassMsg;
class SetPasswd;
class WebConn;

struct DialogsState {
    std::int16_t SettingsDialogOpen = 0;  // -1 while a settings dialog is loaded

    platform::FormInstance<About> about;
    platform::FormInstance<Options> options;  // Options, OptionsNoEffects or CustomOptions
    platform::FormInstance<SelDir> selDir;
    platform::FormInstance<IntUpdate> intUpdate;
    platform::FormInstance<IntUpdStatus> intUpdStatus;
    platform::FormInstance<ConfSound> confSound;
    platform::FormInstance<ChkPass> chkPass;
    platform::FormInstance<PassMsg> passMsg;
    platform::FormInstance<SetPasswd> setPasswd;
    platform::FormInstance<WebConn> webConn;
};

}  // namespace dialogs
