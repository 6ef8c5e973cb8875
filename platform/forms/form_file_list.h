#pragma once
// A form's file list: the normal files of one folder that match the list's patterns, sorted
// without regard to case. Click is raised whenever the selection becomes a row, from code too.
#include <QListWidget>
#include <QRegularExpression>
#include <string>
#include <vector>

namespace platform {

class FormFileList : public QListWidget {
    Q_OBJECT

public:
    // Lists the current folder with the pattern "*.*".
    FormFileList(QWidget* parent, const QString& name, int leftTwips, int topTwips, int widthTwips, int heightTwips);

    // Lists folder; false, and the list stays as it was, when the folder cannot be listed.
    bool SetPath(const std::string& folder);
    // The folder listed, without a trailing separator (except for "/").
    std::string Path() const { return path_; }

    // Glob patterns separated by ";" ("*.jpg;*.gif"), matched without regard to case; "*.*"
    // matches every name, also one without a dot. Lists the folder again.
    void SetPattern(const std::string& patterns);
    std::string Pattern() const { return pattern_; }

    // The selected file's name, or "" when no row is selected.
    std::string FileName() const;
    // The selected row, -1 for none. A row outside the list clears the selection.
    int ListIndex() const;
    void SetListIndex(int index);

signals:
    void Click();

protected:
    // A list without a current row has no row to mark: the focus frame goes round the list.
    void paintEvent(QPaintEvent* event) override;

private:
    bool Matches(const QString& name) const;
    bool List(const std::string& folder);

    std::string path_;
    std::string pattern_;
    std::vector<QRegularExpression> globs_;
    bool matchesAll_ = false;
};

}  // namespace platform
