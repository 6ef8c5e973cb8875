/*
 * Shows setup's questions to the user through Qt. Windows implements UserDialog with message boxes
 * titled "Setup" and a FolderWindow for the folder, and WindowDialog hands one out. FolderWindow
 * is a modal dialog with an editable folder line, a Change... button that opens a directory
 * chooser, and an accept button. Every change of the folder runs the FolderCheck again; a
 * non-empty answer shows below the line and turns the accept button off.
 */
#include "tools/setup/folder_window.h"

#include "platform/forms/message_box.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <ostream>

namespace setup {

namespace {

class Windows : public UserDialog {
public:
    Windows(std::ostream& out, std::ostream& errors) : out_(out), errors_(errors) {}

    // folder is both the suggestion shown and the answer; it stays as it was when the user cancels
    // or closes the window.
    bool AskFolder(const FolderQuestion& question, std::string& folder, const FolderCheck& check) override {
        FolderWindow window(question, folder, check);
        if (window.exec() != QDialog::Accepted) return false;
        folder = window.Folder();
        return true;
    }

    bool Confirm(const std::string& question) override {
        return platform::ShowMessage(question, platform::MessageButtons::YesNo, platform::MessageIcon::Question, "Setup") ==
               platform::MessageResult::Yes;
    }

    EachAnswer AskEach(const std::string& question) override {
        switch (platform::ShowMessage(question, platform::MessageButtons::YesNoToAll, platform::MessageIcon::Question,
                                      "Setup")) {
            case platform::MessageResult::Yes: return EachAnswer::Yes;
            case platform::MessageResult::YesToAll: return EachAnswer::YesToAll;
            case platform::MessageResult::NoToAll: return EachAnswer::NoToAll;
            // Closing the box, or any other result, counts as No.
            default: return EachAnswer::No;
        }
    }

    bool Prompt(const std::string& request) override {
        return platform::ShowMessage(request, platform::MessageButtons::OkCancel, platform::MessageIcon::Information,
                                     "Setup") == platform::MessageResult::Ok;
    }

    void Tell(const std::string& text, bool failure) override {
        (failure ? errors_ : out_) << text << "\n" << std::flush;
        platform::ShowMessage(text, platform::MessageButtons::Ok,
                              failure ? platform::MessageIcon::Warning : platform::MessageIcon::Information, "Setup");
    }

private:
    std::ostream& out_;
    std::ostream& errors_;
};

}  // namespace

// The saver's own setup: the accept button reads "Install", from the action "install" capitalised
// in the constructor below.
FolderWindow::FolderWindow(const std::string& saverName, const std::string& folder, FolderCheck check)
    : FolderWindow(FolderQuestion{saverName + " Setup", saverName + " will be installed into this folder:", "install"},
                   folder, std::move(check)) {}

FolderWindow::FolderWindow(const FolderQuestion& question, const std::string& folder, FolderCheck check)
    : check_(std::move(check)), chooserTitle_(QString::fromStdString(question.title)) {
    setWindowTitle(QString::fromStdString(question.title));
    // Widgets are made with this window or a layout as parent, so Qt deletes them along with the
    // window.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromStdString(question.prompt), this));
    auto* row = new QHBoxLayout;
    folderText_ = new QLineEdit(QString::fromStdString(folder), this);
    folderText_->setMinimumWidth(360);
    auto* browse = new QPushButton("&Change...", this);
    row->addWidget(folderText_);
    row->addWidget(browse);
    layout->addLayout(row);
    problem_ = new QLabel(this);
    layout->addWidget(problem_);
    auto* buttons = new QDialogButtonBox(this);
    QString action = QString::fromStdString(question.action);
    // Upper-cases only the first letter; the "&" added next marks it as the button's shortcut, so
    // "install" becomes "&Install".
    if (!action.isEmpty()) action[0] = action[0].toUpper();
    installButton_ = buttons->addButton("&" + action, QDialogButtonBox::AcceptRole);
    installButton_->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(browse, &QPushButton::clicked, this, &FolderWindow::Browse);
    // Browse's setText also emits textChanged, so a chosen folder is checked the same way as a
    // typed one.
    connect(folderText_, &QLineEdit::textChanged, this, &FolderWindow::Recheck);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Checks the starting folder, so the button and the problem line are right before the first
    // edit.
    Recheck();
}

std::string FolderWindow::Folder() const { return folderText_->text().toStdString(); }

void FolderWindow::Browse() {
    const QString chosen = QFileDialog::getExistingDirectory(this, chooserTitle_, folderText_->text());
    // An empty result means the chooser was cancelled, and the text stays.
    if (!chosen.isEmpty()) folderText_->setText(chosen);
}

// Install stays off while the folder cannot be taken, and the reason shows below it.
void FolderWindow::Recheck() {
    // The check sees the text exactly as typed; an empty answer means the folder can be taken.
    const std::string problem = check_(Folder());
    problem_->setText(QString::fromStdString(problem));
    problem_->setVisible(!problem.empty());
    installButton_->setEnabled(problem.empty());
}

std::unique_ptr<UserDialog> WindowDialog(std::ostream& out, std::ostream& errors) {
    return std::make_unique<Windows>(out, errors);
}

}  // namespace setup
