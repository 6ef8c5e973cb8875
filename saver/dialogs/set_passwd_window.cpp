#include "saver/dialogs/set_passwd_window.h"

namespace dialogs {

SetPasswd::SetPasswd(DialogContext& context) : FormWindow("SetPasswd", "SetPasswd", 4800, 3600), context_(context) {}

}  // namespace dialogs
