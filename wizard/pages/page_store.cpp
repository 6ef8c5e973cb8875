#include "wizard/pages/page_store.h"

#include "platform/files/file_names.h"
#include "platform/forms/message_box.h"
#include "wizard/core/project_record_file.h"
#include "wizard/pages/wizard_startup.h"

namespace wizard {

bool SaveProjectOrSay(const StartupState& startup) {
    const std::string path = platform::ResolveFileName(ProjectRecordPath(startup));
    return StoredOrSay(SaveProjectRecord(startup.Project, path), path);
}

bool StoredOrSay(bool held, const std::string& file) {
    if (!held)
        platform::ShowMessage("The choices could not be stored in " + file + ".\rThe page stays open.",
                              platform::MessageButtons::Ok, platform::MessageIcon::Critical);
    return held;
}

}  // namespace wizard
