#include "saver/dialogs/int_upd_status_window.h"

namespace dialogs {

IntUpdStatus::IntUpdStatus(DialogContext& context) : FormWindow("IntUpdStatus", "IntUpdStatus", 4800, 3600), context_(context) {}

}  // namespace dialogs
