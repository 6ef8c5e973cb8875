#pragma once
// An images-only installer extracts into a folder of the user's, which may hold the user's own
// files: it writes nothing but the package's pictures, clips, sounds and image list, and asks
// before it replaces a file there.
#include "tools/setup/user_dialog.h"
#include "tools/sfx/installer_read.h"

#include <optional>
#include <string>

namespace sfx {

// Why the installer cannot extract into a user's folder, or empty: its archive holds something
// besides bare-named media files and the image list, or it names a program to run.
std::string ImagesOnlyProblem(const OpenedInstaller& installer);

// Asks once for each file of the folder that the package would replace; No is the answer until
// the user says otherwise, and a "to all" answer is the answer for the rest.
class ReplaceQuestions {
public:
    ReplaceQuestions(setup::UserDialog& dialog, std::string folder) : dialog_(dialog), folder_(std::move(folder)) {}

    // True when the file at name in the folder is to be replaced.
    bool operator()(const std::string& name);

private:
    setup::UserDialog& dialog_;
    std::string folder_;
    std::optional<bool> all_;
};

}  // namespace sfx
