#pragma once
// "&Create" of the destination page: the whole build of the chosen kind, reported in the progress
// window. It runs on the UI thread and gives the windows their events between files; the page's
// Create, Back, Browse and kind list stay locked until it ends, so it never starts twice.
#include "wizard/pages/pages_context.h"

class QCloseEvent;

namespace wizard {

void BuildPackage(PagesContext& context);

// A window of a running build is not closed: closing it asks the build to stop, as Cancel does.
// True when the close was refused so.
bool RefuseCloseWhileBuilding(BuildState& build, QCloseEvent* event);

}  // namespace wizard
