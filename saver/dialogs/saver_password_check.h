#pragma once
// The saver's own password is kept as a salted hash: an entry is verified against it, never
// compared as text.
#include "saverlib/records_state.h"

#include <QString>

namespace dialogs {

// Whether entry is the saver password, case counting. With no password stored only an empty
// entry is.
bool IsSaverPassword(const saver::UserRecordState& user, const QString& entry);

}  // namespace dialogs
