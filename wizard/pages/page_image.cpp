#include "wizard/pages/page_image.h"

#include "platform/files/file_names.h"
#include "platform/forms/message_box.h"
#include "saverlib/text_routines.h"

#include <initializer_list>

namespace wizard {

namespace {

bool EndsWithAny(const std::string& name, std::initializer_list<const char*> endings) {
    const std::string upper = saver::UCase(name);
    for (const char* ending : endings)
        if (upper.ends_with(ending)) return true;
    return false;
}

}  // namespace

std::string PageImage::Path() const {
    if (folder.empty() || folder.back() == platform::kPathSeparator) return folder + name;
    return folder + platform::kPathSeparator + name;
}

bool PageImage::IsVideo() const { return EndsWithAny(name, {".AVI", ".MOV", ".MPG"}); }
bool PageImage::IsPicture() const { return EndsWithAny(name, {".BMP", ".JPG", ".JPEG", ".GIF"}); }
bool PageImage::IsProjector() const { return EndsWithAny(name, {".EXE"}); }

bool StoredOrSay(bool saverFileWritten, bool wizardFileWritten, const std::string& saverFile, const std::string& wizardFile) {
    if (saverFileWritten && wizardFileWritten) return true;
    std::string files = !saverFileWritten ? platform::ResolveFileName(saverFile) : "";
    if (!wizardFileWritten) files += (files.empty() ? "" : " and ") + platform::ResolveFileName(wizardFile);
    platform::ShowMessage("The settings could not be written to " + files + ".", platform::MessageButtons::Ok,
                          platform::MessageIcon::Critical);
    return false;
}

}  // namespace wizard
