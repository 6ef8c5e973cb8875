#pragma once
// What a setup or an uninstaller does first, holding the lock: an unfinished setup of any saver
// is undone, an unfinished removal is finished, so that every run starts from a whole state.
#include "tools/setup/run_journal.h"
#include "tools/setup/user_dialog.h"

#include <string>
#include <vector>

namespace setup {

// Undoes the steps of saver's setup run, last first: placed files that still hold what was placed
// go (or stay, when the saver's list from before the run has them), the files moved aside come
// back to their own names, made folders go when empty. The list before the run stays; the journal
// goes once all is put back. Returns what could not be put back, one line each.
std::vector<std::string> UndoSetup(const UnfinishedRun& run);

// Recovers every unfinished run but except's; talk is told what could not be put back. False when
// something was.
bool RecoverUnfinishedRuns(UserDialog& talk, const std::string& except = {});

}  // namespace setup
