#include "saver/dialogs/sel_dir_window.h"

namespace dialogs {

SelDir::SelDir(DialogContext& context) : FormWindow("SelDir", "SelDir", 4800, 3600), context_(context) {}

}  // namespace dialogs
