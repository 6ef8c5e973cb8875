/*
 * Passes a key write's result through unchanged and, only when it failed, shows one critical
 * message. The message names the resolved settings file and adds the too-large reason when there
 * is one.
 */
#include "wizard/pages/key_write_check.h"

#include "platform/files/file_names.h"
#include "platform/files/whole_file.h"
#include "platform/forms/message_box.h"
#include "wizard/core/saver_key_writers.h"

namespace wizard {

bool KeysHeld(bool held, const std::string& dir, const std::string& name) {
    if (held) return held;
    const std::string file = platform::ResolveFileName(KeyFileName(dir, name));
    const std::string tooLarge = platform::TooLargeToRead(file);
    platform::ShowMessage("The settings file " + file + " could not be written" + (tooLarge.empty() ? "" : ": " + tooLarge) + ".",
                          platform::MessageButtons::Ok, platform::MessageIcon::Critical);
    return held;
}

}  // namespace wizard
