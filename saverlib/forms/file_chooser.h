#pragma once
// The drive, folder and file lists of a file-choosing window wired together, with its list of file
// types: the file list shows the folder list's folder with the pattern of the chosen type, and the
// drive list follows the folder. A drive picked in the drive list opens its root in the folder
// list; when that fails, DriveChangeFailed lets the window say so, and the drive list then goes
// back to the drive of the folder list's folder. The window keeps its lists under their own names;
// it may lack any of them but cannot lack both the folder and the file list.
#include <QObject>
#include <string>

namespace platform {
class FormComboBox;
class FormDirList;
class FormDriveList;
class FormFileList;
}  // namespace platform

namespace saver {

class FileChooser : public QObject {
    Q_OBJECT

public:
    FileChooser(QObject* parent, platform::FormDriveList* drives, platform::FormDirList* folders, platform::FormFileList* files,
                platform::FormComboBox* types = nullptr);

    // Shows folder in every list; false, with nothing changed, when it cannot be opened.
    bool SetFolder(const std::string& folder);
    // The folder shown, without a trailing separator (except for "/").
    std::string Folder() const;
    // The selected file's full path; "" when no file is selected.
    std::string SelectedFile() const;
    // The file list's pattern from the chosen type entry, as a Click on the type list sets it.
    void ApplyFileType();

signals:
    // The folder list has a new folder, from code or the user; the file and drive lists show it.
    void FolderChanged();
    // The folder list could not open the drive just chosen; the drive list goes back once the
    // handlers have run.
    void DriveChangeFailed();

private:
    void FollowFolder();
    void ChangeDrive();

    platform::FormDriveList* drives_;
    platform::FormDirList* folders_;
    platform::FormFileList* files_;
    platform::FormComboBox* types_;
};

}  // namespace saver
