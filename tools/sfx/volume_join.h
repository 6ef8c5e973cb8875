#pragma once
// Joining a spanned installer again: the stub started from the first medium asks for each next
// medium in turn and appends its volume; a medium that does not hold the volume asked for is
// asked for again.
#include "tools/setup/user_dialog.h"

#include <string>

namespace sfx {

enum class JoinOutcome { Joined, Cancelled, Damaged, Failed };

// Joins the set that the volume at firstPath starts into joinedPath. Later volumes are looked
// for, under their volume names, on every removable medium and beside the first.
JoinOutcome JoinVolumes(const std::string& firstPath, const std::string& joinedPath, setup::UserDialog& dialog,
                        std::string& error);

}  // namespace sfx
