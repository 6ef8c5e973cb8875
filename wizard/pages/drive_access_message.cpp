#include "wizard/pages/drive_access_message.h"

#include "platform/forms/message_box.h"
#include "platform/media/beep.h"
#include "platform/runtime/number_text.h"

#include <filesystem>
#include <system_error>

namespace wizard {

namespace {

// The toolkit's run-time errors for a folder that is there but cannot be opened, and for one
// that is not there.
constexpr int kPathAccessError = 75;
constexpr int kPathNotFoundError = 76;

}  // namespace

void SayDriveCannotBeOpened(const std::string& drive) {
    platform::Beep();
    std::error_code error;
    const int number = std::filesystem::exists(drive, error) ? kPathAccessError : kPathNotFoundError;
    platform::ShowMessage("Can not access directory; Error: " + platform::NumberText(number));
}

}  // namespace wizard
