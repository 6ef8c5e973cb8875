#include "saver/dialogs/chk_pass_window.h"

namespace dialogs {

ChkPass::ChkPass(DialogContext& context) : FormWindow("ChkPass", "ChkPass", 4800, 3600), context_(context) {}

}  // namespace dialogs
