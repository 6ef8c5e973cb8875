#pragma once
// The packer that writes a package's archive: a self-extracting installer (a stub program with
// the archive appended) or a plain zip file. The build sets what it packs and the installer's
// texts, then packs; a code other than 0 is a failure with a text of its own.
#include <cstdint>
#include <functional>
#include <string>

namespace wizard {

// Indexes of the installer's message texts.
enum class InstallerText : int {
    Warning = 0,          // shown before anything else
    Intro = 3,            // shown when the installer starts
    FolderQuestion = 5,   // over the question for the extraction folder
    CreateFolder = 10,    // asked before a missing folder is made ("%d" is the folder)
    Completion = 11,      // shown when everything is extracted
};

class Packer {
public:
    virtual ~Packer() = default;

    // A folder and file pattern ("*.*" for every file), or one file.
    virtual void SetFilesToPack(const std::string& pattern) = 0;
    virtual void SetRecurseFolders(bool recurse) = 0;
    // An archive already at the output file is replaced, not added to.
    virtual void SetReplaceArchive(bool replace) = 0;
    // The name the installer knows itself by; empty for a plain zip file.
    virtual void SetInstallerName(const std::string& name) = 0;
    virtual void SetOutputFile(const std::string& path) = 0;
    // The stub program that becomes the installer; without one a plain zip file is written.
    virtual void SetStubFile(const std::string& path) = 0;
    // The installer removes what it extracted once the program it runs has ended.
    virtual void SetRemoveExtractedFiles(bool remove) = 0;
    // Where the installer extracts to: "%t/%r" is a fresh private folder, else a folder to ask about.
    virtual void SetExtractionFolder(const std::string& folder) = 0;
    virtual void SetInstallerText(InstallerText which, const std::string& text) = 0;
    virtual void SetIconFile(const std::string& path) = 0;
    virtual void SetWindowTitle(const std::string& title) = 0;
    // Spreads the archive over removable media, asking for each through the disk request.
    virtual void SetSpanMedia(bool span) = 0;
    // Run from the extraction folder ("%d") once everything is extracted.
    virtual void SetProgramToRun(const std::string& command) = 0;
    // Asked for a medium while spanning: the disk's number, 0 for the last of the set. False stops.
    virtual void SetDiskRequest(std::function<bool(std::int32_t disk)> answer) = 0;

    virtual std::int32_t Pack() = 0;
    virtual std::string ErrorText(std::int32_t code) = 0;
};

}  // namespace wizard
