#pragma once
// The setup's one window: the installation folder, which the user may change, and Install or Cancel.
#include "tools/setup/user_dialog.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace setup {

class FolderWindow : public QDialog {
    Q_OBJECT
public:
    FolderWindow(const std::string& saverName, const std::string& folder, FolderCheck check);
    FolderWindow(const FolderQuestion& question, const std::string& folder, FolderCheck check);

    std::string Folder() const;
    QLineEdit* FolderText() const { return folderText_; }
    QPushButton* InstallButton() const { return installButton_; }
    QLabel* ProblemLabel() const { return problem_; }

private:
    void Browse();
    void Recheck();

    FolderCheck check_;
    QString chooserTitle_;
    QLineEdit* folderText_;
    QLabel* problem_;
    QPushButton* installButton_;
};

// Questions in message boxes and the folder in a FolderWindow; needs a running QApplication.
std::unique_ptr<UserDialog> WindowDialog(std::ostream& out, std::ostream& errors);

}  // namespace setup
