#include "saver/dialogs/options_window.h"

namespace dialogs {

Options::Options(DialogContext& context) : FormWindow("Options", "Options", 4800, 3600), context_(context) {}

}  // namespace dialogs
