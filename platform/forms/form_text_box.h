#pragma once
// A form's one-line text box; Change is raised by every change of its text, from code too. With a
// password character it shows that character for each one typed. A text cut at the box's length
// keeps whole characters only: the half of a pair the cut left is dropped.
#include <QLineEdit>

namespace platform {

class FormTextBox : public QLineEdit {
    Q_OBJECT

public:
    FormTextBox(QWidget* parent, const QString& name, int leftTwips, int topTwips, int widthTwips, int heightTwips);

    void SetPasswordChar(QChar shown);
    // SelStart := 0, SelLength := the text's length.
    void SelectAllText();

signals:
    void Change();

private:
    void TakeChangedText();
};

}  // namespace platform
