/*
 * Drives a Packer to turn a build folder into either a self-extracting installer or a plain zip
 * file. ZipFolder sets the file pattern and output, hands the installer setup to SetSelfExtractor,
 * packs, and reports a non-zero code in a message box. A PackingPointer shows the wait cursor for
 * the whole call. OnInsertDisk is the disk-request callback, installed when the package spans
 * removable media.
 */
#include "wizard/core/zip_packaging.h"

#include "platform/forms/message_box.h"
#include "wizard/core/installer_settings.h"

#include <QCursor>
#include <QGuiApplication>
#include <filesystem>

namespace wizard {

namespace {

// The hourglass for as long as the packer works.
class PackingPointer {
public:
    // Qt stacks override cursors, so each constructor is paired with one restore in the
    // destructor. Deleting the copy operations prevents a second restore, and the destructor also
    // runs on early returns and exceptions.
    PackingPointer() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~PackingPointer() { QGuiApplication::restoreOverrideCursor(); }
    PackingPointer(const PackingPointer&) = delete;
    PackingPointer& operator=(const PackingPointer&) = delete;
};

void SetSelfExtractor(Packer& packer, const ZipFolderSettings& settings, const std::string& destDir,
                      const std::string& base, const std::string& stubPath) {
    // Defaults for a full installer: extracted files are removed afterwards and go to a
    // packer-expanded extraction folder. The images-only branch below overrides several of these.
    packer.SetOutputFile(destDir + base + ".exe");
    packer.SetStubFile(stubPath);
    packer.SetInstallerName(base + ".exe");
    packer.SetRemoveExtractedFiles(true);
    packer.SetExtractionFolder("%t/%r");
    // The installer shows its texts as they stand: an "&" is no mnemonic there.
    packer.SetInstallerText(InstallerText::Intro,
                            "This program will install \r" + settings.Project.SaverName + settings.Project.SaverNameSuffix);
    packer.SetInstallerText(InstallerText::Warning, "");
    packer.SetInstallerText(InstallerText::CreateFolder, "");
    packer.SetInstallerText(InstallerText::Completion, "");
    // The icon is optional. The error_code overload of is_regular_file does not throw, so a
    // missing icon or a failed check just leaves SetIconFile uncalled.
    const std::string icon = settings.WizardDir + "ssicon.ico";
    std::error_code error;
    if (std::filesystem::is_regular_file(icon, error)) packer.SetIconFile(icon);
    packer.SetWindowTitle("Extracting Files.");
    // With spanning media the packer asks for each disk through OnInsertDisk.
    if (settings.FloppyKind) {
        packer.SetSpanMedia(true);
        packer.SetDiskRequest(OnInsertDisk);
    }
    // An images-only package keeps the extracted pictures, asks for the target folder and offers
    // to create it. Any other package starts setup.exe from the extraction folder after
    // extracting.
    if (settings.ImagesOnly == -1) {
        packer.SetRemoveExtractedFiles(false);
        packer.SetInstallerText(InstallerText::FolderQuestion, "Select the folder where you want to extract the files to.");
        packer.SetExtractionFolder(settings.ExtractFolderText);
        packer.SetInstallerText(InstallerText::Intro, "This program will copy Screen Saver Image files to your hard drive.");
        packer.SetInstallerText(InstallerText::CreateFolder, "Folder '%d' does not exist. Do you want to create it?");
    } else {
        packer.SetProgramToRun("%d/setup.exe");
    }
}

}  // namespace

bool ZipFolder(Packer& packer, const ZipFolderSettings& settings, const std::string& srcDir, const std::string& pattern,
               const std::string& destDir, const std::string& base, const std::string& stubPath, std::int16_t mode) {
    PackingPointer busy;
    packer.SetFilesToPack(srcDir + pattern);
    packer.SetRecurseFolders(false);
    packer.SetReplaceArchive(true);
    // Cleared on every call, so a plain zip made after a self-extractor on the same packer carries
    // no installer name; SetSelfExtractor sets it again.
    packer.SetInstallerName("");
    if (mode == kSelfExtractor) {
        SetSelfExtractor(packer, settings, destDir, base, stubPath);
    } else {
        packer.SetOutputFile(destDir + base + ".zip");
    }
    // The whole code counts: a failure is never taken for success by a narrower number.
    const std::int32_t result = packer.Pack();
    // Only code 0 counts as success; any other code is turned into the packer's error text.
    if (result == 0) return true;
    platform::ShowMessage("Failed to create a ZIP file; " + packer.ErrorText(result), platform::MessageButtons::Ok);
    return false;
}

bool OnInsertDisk(std::int32_t disk) {
    // Any answer other than OK gives false.
    return platform::ShowMessage(DiskRequestText(disk), platform::MessageButtons::OkCancel, platform::MessageIcon::Information) ==
           platform::MessageResult::Ok;
}

}  // namespace wizard
