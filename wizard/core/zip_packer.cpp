#include "wizard/core/zip_packer.h"

#include "platform/files/file_copy.h"
#include "platform/files/folder_listing.h"
#include "platform/files/zip_archive.h"
#include "platform/runtime/ascii_case.h"
#include "wizard/core/media_spanning.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace wizard {

namespace {

enum PackError : std::int32_t {
    kNothingToPack = 1,
    kCannotWrite = 2,
    kDamagedArchive = 3,
    kDiskCancelled = 4,
    kPackingStopped = 5,
    kArchiveFailed = 6,  // the zip library's own text says what
};

// Pictures, clips, sounds and cabinets are compressed already: storing them is as small and far faster.
int LevelOf(const std::string& name) {
    static constexpr const char* kStored[] = {".jpg", ".jpeg", ".gif", ".avi", ".mov", ".mpg", ".mp3", ".cab", ".zip"};
    for (const char* ending : kStored)
        if (platform::EndsWithIgnoringAsciiCase(name, ending)) return 0;
    return 6;
}

// The folder and the names that pattern ("folder/*.*" or "folder/name") packs.
std::vector<std::string> NamesToPack(const std::string& pattern, std::string& folder) {
    const std::size_t slash = pattern.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : pattern.substr(0, slash);
    const std::string filePattern = pattern.substr(slash == std::string::npos ? 0 : slash + 1);
    if (filePattern != "*.*") {
        std::error_code error;
        if (std::filesystem::is_regular_file(folder + "/" + filePattern, error)) return {filePattern};
        return {};
    }
    return platform::ListNormalFiles(folder).value_or(std::vector<std::string>{});
}

// A private file in the temporary folder; empty when none can be made.
std::string SpanWorkFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "installer-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return {};
    ::close(fd);
    return pattern;
}

}  // namespace

void ZipPacker::SetInstallerText(InstallerText which, const std::string& text) {
    Set("Text" + std::to_string(static_cast<int>(which)), text);
}

std::int32_t ZipPacker::Fail(std::int32_t code, std::string detail) {
    detail_ = std::move(detail);
    return code;
}

std::int32_t ZipPacker::Pack() {
    std::string folder;
    const std::vector<std::string> names = NamesToPack(pattern_, folder);
    if (names.empty()) return Fail(kNothingToPack, pattern_);

    // A spanned installer is made whole off the media first.
    const std::string part = span_ ? SpanWorkFile() : output_ + ".part" + std::to_string(::getpid());
    if (part.empty()) return Fail(kCannotWrite, "a work file for the disks");
    const auto failWith = [&](std::int32_t code, std::string detail) {
        std::remove(part.c_str());
        return Fail(code, std::move(detail));
    };
    if (!stub_.empty() && platform::CopyWholeFile(stub_, part) != platform::CopyOutcome::Copied)
        return failWith(kCannotWrite, stub_);
    {
        std::optional<platform::ZipWriter> writer =
            stub_.empty() ? platform::ZipWriter::Create(part) : platform::ZipWriter::Create(part, true);
        if (!writer) return failWith(kCannotWrite, output_);
        // The settings come first, so that the installer on the first disk of a set can ask
        // whether to install before it asks for the others.
        if (!stub_.empty())
            writer->AddBytes(kInstallerSettingsEntry, EncodeInstallerSettings(settings_), 0644, std::time(nullptr));
        for (const std::string& name : names) {
            if (beforeEachEntry_ && !beforeEachEntry_()) return failWith(kPackingStopped, "");
            writer->AddFile(name, folder + "/" + name, LevelOf(name));
        }
        // The setup's menu entries take the icon from the package; an installer that runs no setup
        // only copies pictures, and the icon would land among them.
        const bool runsSetup = settings_.contains("ProgramToRun") && !settings_.at("ProgramToRun").empty();
        if (runsSetup && !icon_.empty() && std::find(names.begin(), names.end(), "ssicon.ico") == names.end())
            writer->AddFile("ssicon.ico", icon_, 0);
        if (!writer->Close()) return failWith(kArchiveFailed, writer->Error());
    }
    // Read back whole before it may take the old package's place.
    std::string error;
    std::optional<platform::ZipReader> reader = platform::ZipReader::Open(part, error);
    if (!reader) return failWith(kDamagedArchive, error);
    if (std::string problem = reader->Problem(); !problem.empty()) return failWith(kDamagedArchive, problem);
    if (!reader->Verify(error)) return failWith(kDamagedArchive, error);
    if (!stub_.empty()) ::chmod(part.c_str(), 0755);
    if (span_) {
        std::error_code sizeError;
        const std::uint64_t stubBytes = stub_.empty() ? 0 : std::filesystem::file_size(stub_, sizeError);
        const std::string name = std::filesystem::path(output_).filename().string();
        const SpanOutcome outcome = SpanOntoMedia(part, name, sizeError ? 0 : stubBytes, diskRequest_, spanProgress_, error);
        std::remove(part.c_str());
        if (outcome == SpanOutcome::Cancelled) return Fail(kDiskCancelled, "");
        return outcome == SpanOutcome::Written ? 0 : Fail(kCannotWrite, error);
    }
    if (std::rename(part.c_str(), output_.c_str()) != 0) return failWith(kCannotWrite, output_);
    return 0;
}

std::string ZipPacker::ErrorText(std::int32_t code) {
    switch (code) {
        case kNothingToPack: return "nothing to pack in " + detail_;
        case kCannotWrite: return "cannot write " + detail_;
        case kDamagedArchive: return "the archive did not read back whole: " + detail_;
        case kDiskCancelled: return "the disk request was cancelled";
        case kPackingStopped: return "the packing was stopped";
        case kArchiveFailed: return detail_;
        default: return "unknown error " + std::to_string(code);
    }
}

}  // namespace wizard
