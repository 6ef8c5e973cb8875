/*
 * Decides whether an installer's archive may go into a user's own folder, and asks about each file
 * it would overwrite there. An entry passes only if it is a regular file with a bare name that is
 * the image list, a picture or a sound.
 */
#include "tools/sfx/images_only.h"

#include "saverlib/image_list.h"
#include "saverlib/text_routines.h"

#include <algorithm>
#include <array>

namespace sfx {

namespace {

constexpr const char* kImageManifest = "IMGLIST.DAT";
constexpr std::array<std::string_view, 3> kSoundEndings{".WAV", ".MID", ".MP3"};

bool IsMediaFile(const std::string& name) {
    // Hidden names and names with a slash, which are entries inside subfolders, are refused.
    if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos) return false;
    const std::string upper = saver::UCase(name);
    // The image list and sound endings are compared in upper case, so "imglist.dat" and "song.mp3"
    // both pass.
    return upper == kImageManifest || saver::IsImageFileName(name) ||
           std::any_of(kSoundEndings.begin(), kSoundEndings.end(), [&](std::string_view end) { return upper.ends_with(end); });
}

}  // namespace

std::string ImagesOnlyProblem(const OpenedInstaller& installer) {
    if (!installer.Value("ProgramToRun").empty()) return "it names a program to run among pictures.";
    for (const platform::ZipEntry& entry : installer.reader.Entries())
        if (entry.name != wizard::kInstallerSettingsEntry &&
            (entry.kind != platform::ZipEntry::Kind::File || !IsMediaFile(entry.name)))
            return "it holds \"" + entry.name + "\", which is not a picture, clip or sound.";
    return {};
}

bool ReplaceQuestions::operator()(const std::string& name) {
    // After a "to all" answer, no more questions are asked.
    if (all_) return *all_;
    switch (dialog_.AskEach("The folder " + folder_ + " already holds a different file " + name +
                            ".\nDo you want to replace it with the one of this package?")) {
        case setup::EachAnswer::Yes: return true;
        case setup::EachAnswer::No: return false;
        case setup::EachAnswer::YesToAll: all_ = true; return true;
        case setup::EachAnswer::NoToAll: all_ = false; return false;
    }
    // Any other value means no replacement.
    return false;
}

}  // namespace sfx
