/*
 * Checks an entry against the stored saver password hash; an empty stored value counts as no
 * password.
 */
#include "saver/dialogs/saver_password_check.h"

#include "platform/runtime/password_hash.h"

namespace dialogs {

bool IsSaverPassword(const saver::UserRecordState& user, const QString& entry) {
    if (user.SaverPassword.empty()) return entry.isEmpty();
    return platform::PasswordMatchesHash(entry.toStdString(), user.SaverPassword);
}

}  // namespace dialogs
