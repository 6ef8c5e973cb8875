#pragma once
// The progress window's texts once a package is made: what was built, where, and what to do next.
#include "wizard/pages/destination_page.h"

#include <string>

namespace wizard {

class StatusWin;

struct BuiltPackage {
    DestinationKind kind = DestinationKind::SelfExtracting;
    bool imagesOnly = false;
    std::string shown;  // the package's file or folder as the pages name it
};

// The caption, the six lines per kind and mode, and a window that shows each of them whole.
void ShowCompletionTexts(StatusWin& status, const BuiltPackage& built);

}  // namespace wizard
