#include "saver/dialogs/int_update_window.h"

namespace dialogs {

IntUpdate::IntUpdate(DialogContext& context) : FormWindow("IntUpdate", "IntUpdate", 4800, 3600), context_(context) {}

}  // namespace dialogs
