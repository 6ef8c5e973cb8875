#include "saver/dialogs/pass_msg_window.h"

namespace dialogs {

PassMsg::PassMsg(DialogContext& context) : FormWindow("PassMsg", "PassMsg", 4800, 3600), context_(context) {}

}  // namespace dialogs
