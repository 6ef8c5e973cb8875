#pragma once
// The items of a saver's program group that stand for the desktop's display settings: its
// settings window and its password.
#include "tools/setup/setup_list.h"

namespace setup {

// list with "<saver> Settings" (the engine with /c) and "Change screen saver password" (/a)
// added where its group has no item that starts the engine so.
SetupList WithDisplayPropertiesItems(SetupList list);

}  // namespace setup
