#pragma once
// A form's folder list: the current folder's ancestors from "/" down, indented, the current one
// with an open folder, then its subfolders (hidden ones too) sorted without regard to case.
// Double-click or Enter on an entry makes it the current folder.
#include <QListWidget>
#include <QStyle>
#include <string>

namespace platform {

class FormDirList : public QListWidget {
    Q_OBJECT

public:
    // Starts in the current folder.
    FormDirList(QWidget* parent, const QString& name, int leftTwips, int topTwips, int widthTwips, int heightTwips);

    // Makes folder the current one; false, and nothing changes, when it does not exist or cannot be
    // read.
    bool SetPath(const std::string& folder);
    // The current folder, without a trailing separator (except for "/").
    std::string Path() const { return path_; }
    // The folder of the highlighted entry, which a click only selects; the current folder when
    // none is highlighted.
    std::string HighlightedPath() const;

signals:
    // The current folder changed, from code or by the user.
    void Change();
    // The user clicked an entry.
    void Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Enter(const QListWidgetItem* entry);
    void AddEntry(const std::string& folder, const QString& shown, int depth, QStyle::StandardPixmap icon);

    std::string path_;
};

}  // namespace platform
