/*
 * Wires optional drive, folder, file and type lists together. A folder change refreshes the file
 * and drive lists, a drive pick opens that drive in the folder list, and a type pick sets the file
 * pattern. Signals tell the owning window of folder changes and of failed drive changes.
 */
#include "saverlib/forms/file_chooser.h"

#include "platform/files/drives.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_dir_list.h"
#include "platform/forms/form_drive_list.h"
#include "platform/forms/form_file_list.h"
#include "platform/forms/form_window.h"
#include "saverlib/chooser_paths.h"

namespace saver {

namespace {

void SetHourglass(QWidget* control, bool on) {
    // Only a FormWindow top-level window has an hourglass; in any other window this does nothing.
    if (auto* form = qobject_cast<platform::FormWindow*>(control->window())) form->SetHourglass(on);
}

}  // namespace

FileChooser::FileChooser(QObject* parent, platform::FormDriveList* drives, platform::FormDirList* folders,
                         platform::FormFileList* files, platform::FormComboBox* types)
    : QObject(parent), drives_(drives), folders_(folders), files_(files), types_(types) {
    if (folders_) connect(folders_, &platform::FormDirList::Change, this, &FileChooser::FollowFolder);
    if (drives_) connect(drives_, &platform::FormDriveList::Change, this, &FileChooser::ChangeDrive);
    if (types_) connect(types_, &platform::FormComboBox::Click, this, &FileChooser::ApplyFileType);
}

bool FileChooser::SetFolder(const std::string& folder) {
    // Without a folder list, the file list alone holds the folder.
    if (!folders_) return files_->SetPath(folder);
    if (!folders_->SetPath(folder)) return false;
    // Already the folder list's folder: no Change came, but the other lists may show another.
    if (files_ && files_->Path() != folders_->Path()) FollowFolder();
    return true;
}

std::string FileChooser::Folder() const { return folders_ ? folders_->Path() : files_->Path(); }

std::string FileChooser::SelectedFile() const {
    // A ListIndex below zero means that no file is selected.
    if (!files_ || files_->ListIndex() < 0) return {};
    return FileInFolder(files_->Path(), files_->FileName());
}

void FileChooser::ApplyFileType() {
    if (files_ && types_) files_->SetPattern(FilePatternOfType(types_->Text().toStdString()));
}

void FileChooser::FollowFolder() {
    if (files_) {
        SetHourglass(files_, true);
        files_->SetPath(folders_->Path());
        SetHourglass(files_, false);
    }
    // Reached only when a folder list exists, through its Change or through SetFolder, so folders_
    // is not null here.
    if (drives_) drives_->SetDrive(platform::DriveOfPath(folders_->Path()));
    emit FolderChanged();
}

void FileChooser::ChangeDrive() {
    // The drive list following the folder list: the folder is on that drive already.
    if (!folders_ || platform::DriveOfPath(folders_->Path()) == drives_->Drive()) return;
    // On success nothing more is done here: the drive list already shows the chosen drive.
    if (folders_->SetPath(drives_->Drive())) return;
    // Handlers run while the drive list still shows the drive that failed.
    emit DriveChangeFailed();
    // The folder list's own drive, never one read from a caption.
    drives_->SetDrive(platform::DriveOfPath(folders_->Path()));
}

}  // namespace saver
