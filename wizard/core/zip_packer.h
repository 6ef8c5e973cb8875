#pragma once
// The packer of the build: writes the archive with the zip library, after the stub program when
// there is one, into a part file beside the output that replaces the output only once it has been
// read back whole. Spanning media, it writes the installer onto them volume after volume instead.
#include "wizard/core/packer.h"

#include "wizard/core/installer_settings.h"
#include "wizard/core/media_spanning.h"

#include <string>

namespace wizard {

class ZipPacker : public Packer {
public:
    void SetFilesToPack(const std::string& pattern) override { pattern_ = pattern; }
    void SetRecurseFolders(bool) override {}  // a package is one folder
    void SetReplaceArchive(bool) override {}  // the output is always written anew
    void SetInstallerName(const std::string& name) override { Set("Name", name); }
    void SetOutputFile(const std::string& path) override { output_ = path; }
    void SetStubFile(const std::string& path) override { stub_ = path; }
    void SetRemoveExtractedFiles(bool remove) override { Set("RemoveExtractedFiles", remove ? "1" : "0"); }
    void SetExtractionFolder(const std::string& folder) override { Set("ExtractionFolder", folder); }
    void SetInstallerText(InstallerText which, const std::string& text) override;
    void SetIconFile(const std::string& path) override { icon_ = path; }
    void SetWindowTitle(const std::string& title) override { Set("Title", title); }
    void SetSpanMedia(bool span) override { span_ = span; }
    void SetProgramToRun(const std::string& command) override { Set("ProgramToRun", command); }
    void SetDiskRequest(std::function<bool(std::int32_t)> answer) override { diskRequest_ = std::move(answer); }

    // Called before each entry, so that the build's windows stay alive; false stops the packing.
    void SetBeforeEachEntry(std::function<bool()> goOn) { beforeEachEntry_ = std::move(goOn); }
    // Told, while spanning, the disk about to be written and the set's total as far as known.
    void SetDiskProgress(std::function<void(std::int32_t disk, std::int32_t total)> writing) {
        spanProgress_.writing = std::move(writing);
    }
    // The disks the last packing wrote.
    std::int32_t DisksWritten() const { return spanProgress_.volumes; }

    std::int32_t Pack() override;
    std::string ErrorText(std::int32_t code) override;

private:
    void Set(const std::string& key, const std::string& value) { settings_[key] = value; }
    std::int32_t Fail(std::int32_t code, std::string detail);

    std::string pattern_;
    std::string output_;
    std::string stub_;
    std::string icon_;
    bool span_ = false;
    std::function<bool(std::int32_t)> diskRequest_;
    std::function<bool()> beforeEachEntry_;
    SpanProgress spanProgress_;
    InstallerSettings settings_;
    std::string detail_;  // what the last failure was about
};

}  // namespace wizard
