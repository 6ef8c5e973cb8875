/*
 * Stands in for wizard::Packer so a test can compare one vector of strings with the exact calls
 * the wizard made, in order. Setters log "Member=value", with bools spelled true or false. Pack
 * and ErrorText log themselves too, while SetDiskRequest logs only its name and keeps the callback
 * in diskRequest so a test can invoke it as the packer would.
 */
#pragma once
// A packer that keeps every call as a line and answers Pack with a given code.
#include "wizard/core/packer.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingPacker : public wizard::Packer {
public:
    explicit RecordingPacker(std::int32_t result = 0) : result_(result) {}

    void SetFilesToPack(const std::string& pattern) override { Add("FilesToPack", pattern); }
    void SetRecurseFolders(bool recurse) override { Add("RecurseFolders", recurse); }
    void SetReplaceArchive(bool replace) override { Add("ReplaceArchive", replace); }
    void SetInstallerName(const std::string& name) override { Add("InstallerName", name); }
    void SetOutputFile(const std::string& path) override { Add("OutputFile", path); }
    void SetStubFile(const std::string& path) override { Add("StubFile", path); }
    void SetRemoveExtractedFiles(bool remove) override { Add("RemoveExtractedFiles", remove); }
    void SetExtractionFolder(const std::string& folder) override { Add("ExtractionFolder", folder); }
    void SetInstallerText(wizard::InstallerText which, const std::string& text) override {
        // The enumerator's number becomes part of the member name, so a text for the enumerator
        // worth 2 logs as InstallerText2=...
        Add("InstallerText" + std::to_string(static_cast<int>(which)), text);
    }
    void SetIconFile(const std::string& path) override { Add("IconFile", path); }
    void SetWindowTitle(const std::string& title) override { Add("WindowTitle", title); }
    void SetSpanMedia(bool span) override { Add("SpanMedia", span); }
    void SetProgramToRun(const std::string& command) override { Add("ProgramToRun", command); }
    void SetDiskRequest(std::function<bool(std::int32_t)> answer) override {
        calls.push_back("DiskRequest");
        diskRequest = std::move(answer);
    }
    std::int32_t Pack() override {
        calls.push_back("Pack");
        return result_;
    }
    // The code asked about is logged, but every code gets the same text back.
    std::string ErrorText(std::int32_t code) override {
        calls.push_back("ErrorText(" + std::to_string(code) + ")");
        return "the disk is full";
    }

    std::vector<std::string> calls;
    std::function<bool(std::int32_t)> diskRequest;

private:
    void Add(const std::string& member, const std::string& value) { calls.push_back(member + "=" + value); }
    void Add(const std::string& member, bool value) { calls.push_back(member + "=" + (value ? "true" : "false")); }

    // Code each Pack call returns; 0 when the constructor is given none.
    std::int32_t result_;
};

}  // namespace testsupport
