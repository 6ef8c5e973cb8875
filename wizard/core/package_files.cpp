#include "wizard/core/package_files.h"

#include "platform/files/file_names.h"
#include "platform/files/folder_listing.h"
#include "platform/files/path_checks.h"
#include "saverlib/image_list.h"
#include "saverlib/text_routines.h"
#include "wizard/core/file_bytes.h"
#include "wizard/core/image_manifest.h"
#include "wizard/core/wizard_settings.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace wizard {

namespace {

std::string WithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != platform::kPathSeparator) folder += platform::kPathSeparator;
    return folder;
}

struct Rename {
    const char* listed;
    const char* target;  // nullptr: not packed
};
// Compared exactly: a name in other letters is packed under its own name.
constexpr Rename kRenames[] = {
    {"readxx.tx_", "readme.txt"}, {"readxxp.tx_", nullptr},      {"setxx.ex_", "setup.exe"},
    {"setxx.ls_", "setup.lst"},   {"setxx1.ex_", "bins42.exe"}, {"diskno.txt", "disk1.dat"},
};

class Gathering {
public:
    explicit Gathering(std::vector<std::string>& problems) : problems_(problems) {}

    // The file, when its source is there and its target is no other source's; its size is looked
    // up unless a listing gave it.
    bool Add(std::vector<PackageFile>& into, const std::string& folder, const std::string& name, std::string target,
             bool listed, std::optional<std::int64_t> listedBytes = std::nullopt) {
        // The setup takes a listed name with a control character for a damaged list.
        if (listed && platform::HasControlCharacter(name)) {
            problems_.push_back("A name the setup cannot install, with a control character in it: " + folder + name);
            return false;
        }
        const std::optional<std::int64_t> bytes = listedBytes ? listedBytes : FileBytes(folder + name);
        if (!bytes) {
            problems_.push_back("Missing: " + folder + name);
            return false;
        }
        const std::string source = folder + name;
        const auto [taken, fresh] = targets_.emplace(saver::LCase(target), source);
        if (!fresh && taken->second != source) {
            problems_.push_back("Two files would be " + target + " in the package: " + taken->second + " and " + source);
            return false;
        }
        into.push_back({folder, name, std::move(target), *bytes, listed});
        return true;
    }
    void Problem(std::string text) { problems_.push_back(std::move(text)); }

private:
    std::vector<std::string>& problems_;
    std::unordered_map<std::string, std::string> targets_;  // lower-cased target -> source
};

void GatherSupportFiles(const WizardContext& wizard, Gathering& gathering, PackageFiles& files) {
    const StartupState& startup = wizard.startup;
    for (std::int16_t n = 1; n <= startup.SupportFileCount; ++n) {
        const std::string listed = ReadSupportFileName(startup, n);
        if (!platform::IsBareName(listed)) {
            gathering.Problem("SUPFILE" + std::to_string(n) + " of pelmora.ini is not a file name: \"" + listed + "\"");
            continue;
        }
        std::string source = listed;
        std::string target = listed;
        const auto rename = std::find_if(std::begin(kRenames), std::end(kRenames),
                                         [&](const Rename& r) { return listed == r.listed; });
        if (rename != std::end(kRenames)) {
            if (!rename->target) continue;
            target = rename->target;
        } else if (listed == "glowmar3.cab" && wizard.settings.IntUpdateFlag == 0) {
            source = "blank.cab";
        }
        gathering.Add(files.support, startup.HomeDir, source, target, false);
    }
    // The pages and the build may have spelt the project's files differently; they are one file each.
    for (const char* name : {kProjectSettingsFile, kProjectRecordFile}) {
        const std::string found = platform::ResolveFileName(startup.HomeDir + name);
        gathering.Add(files.support, startup.HomeDir, found.substr(found.rfind(platform::kPathSeparator) + 1), name, false);
    }
}

void GatherImages(const WizardContext& wizard, Gathering& gathering, PackageFiles& files) {
    const PageSettingsState& settings = wizard.settings;
    const bool projector = settings.FlashMode == -1;
    const std::string folder = WithSeparator(projector ? settings.FlashExeDir : settings.ImageDir);
    const std::optional<std::vector<platform::ListedFile>> listing = platform::ListVisibleFileSizes(folder);
    if (!listing) {
        gathering.Problem("Cannot read the folder " + folder);
        return;
    }
    // The pictures the saver shows, no more; a picture keeps its own name: the saver's texts and
    // sounds, and a web site, name it so. The projector program takes the name the saver's
    // settings start it by. An images-only package has no setup list.
    std::vector<platform::ListedFile> taken = projector ? *listing : saver::ShownImageFiles(*listing);
    if (projector)
        std::erase_if(taken, [&](const platform::ListedFile& file) { return saver::UCase(file.name) != saver::UCase(settings.FlashFileName); });
    for (const auto& [name, bytes] : taken)
        gathering.Add(files.images, folder, name, projector ? settings.FlashFileName : name, settings.ImagesOnly == 0, bytes);
    if (projector && files.images.empty()) gathering.Problem("Missing: " + folder + settings.FlashFileName);
    // The picture list comes from the home folder, where the image-folder page writes it; a list
    // left in the picture folder by another program is not the project's.
    const std::string list = ManifestPath(wizard.startup.HomeDir);
    std::error_code error;
    if (!projector && std::filesystem::is_regular_file(list, error))
        gathering.Add(files.images, wizard.startup.HomeDir, list.substr(list.rfind(platform::kPathSeparator) + 1), kManifestName,
                      settings.ImagesOnly == 0);
}

void GatherSounds(const WizardContext& wizard, Gathering& gathering, PackageFiles& files) {
    const SoundListState& sound = wizard.sound;
    const auto add = [&](const std::string& folder, const std::string& name) {
        if (name.empty()) return;
        if (!platform::IsBareName(name)) {
            gathering.Problem("A sound is not a file name: \"" + name + "\"");
            return;
        }
        gathering.Add(files.sounds, WithSeparator(folder), name, name, true);
    };
    if (!sound.AllImagesSound.empty()) {
        add(sound.AllImagesSoundFolder, sound.AllImagesSoundName);
        return;
    }
    for (std::int16_t k = 0; k < sound.SoundCount && k < static_cast<std::int16_t>(kSoundEntryCount); ++k)
        add(sound.SoundFolder[k], sound.SoundFileName[k]);
}

}  // namespace

std::int16_t PackageFiles::Count() const {
    return static_cast<std::int16_t>(support.size() + images.size() + sounds.size() + autorun.size());
}

std::int64_t PackageFiles::Bytes() const {
    std::int64_t bytes = 0;
    for (const auto* part : {&support, &images, &sounds, &autorun})
        for (const PackageFile& file : *part) bytes += file.bytes;
    return bytes;
}

std::vector<std::string> PackageFiles::Targets() const {
    std::vector<std::string> targets;
    std::unordered_set<std::string> seen;
    for (const auto* part : {&support, &images, &sounds, &autorun})
        for (const PackageFile& file : *part)
            if (seen.insert(file.target).second) targets.push_back(file.target);
    return targets;
}

PackageFiles GatherPackageFiles(const WizardContext& wizard, bool cdKind, std::vector<std::string>& problems) {
    PackageFiles files;
    Gathering gathering(problems);
    const bool imagesOnly = wizard.settings.ImagesOnly != 0;
    if (!imagesOnly) GatherSupportFiles(wizard, gathering, files);
    GatherImages(wizard, gathering, files);
    if (!imagesOnly) GatherSounds(wizard, gathering, files);
    if (cdKind) {
        gathering.Add(files.autorun, wizard.startup.HomeDir, "autorxx.in_", "autorun.inf", false);
        gathering.Add(files.autorun, wizard.startup.WizardDir, "ssicon.ico", "ssicon.ico", false);
    }
    return files;
}

std::string PackageProblemsText(const std::vector<std::string>& problems) {
    std::string text = "The screen saver cannot be built; nothing was copied:";
    for (const std::string& problem : problems) text += "\r" + problem;
    return text;
}

}  // namespace wizard
