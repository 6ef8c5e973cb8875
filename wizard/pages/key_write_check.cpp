#include "wizard/pages/key_write_check.h"

#include "platform/files/file_names.h"
#include "platform/forms/message_box.h"
#include "wizard/core/saver_key_writers.h"

namespace wizard {

bool KeysHeld(bool held, const std::string& dir, const std::string& name) {
    if (!held)
        platform::ShowMessage("The settings file " + platform::ResolveFileName(KeyFileName(dir, name)) + " could not be written.", platform::MessageButtons::Ok,
                              platform::MessageIcon::Critical);
    return held;
}

}  // namespace wizard
