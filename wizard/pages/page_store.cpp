/*
 * Saves the wizard's project record to its resolved path and shows one critical message naming
 * that path when the write fails.
 */
#include "wizard/pages/page_store.h"

#include "platform/files/file_names.h"
#include "platform/forms/message_box.h"
#include "wizard/core/project_record_file.h"
#include "wizard/pages/wizard_startup.h"

namespace wizard {

bool SaveProjectOrSay(const StartupState& startup) {
    const std::string path = platform::ResolveFileName(ProjectRecordPath(startup));
    if (SaveProjectRecord(startup.Project, path)) return true;
    platform::ShowMessage("The project record " + path + " could not be written.", platform::MessageButtons::Ok,
                          platform::MessageIcon::Critical);
    return false;
}

}  // namespace wizard
