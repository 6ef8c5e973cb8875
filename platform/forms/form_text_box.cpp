/*
 * Wraps the toolkit's line edit as a form text box. Every textChanged goes through
 * TakeChangedText, which drops lone surrogate halves before Change is raised. SetPasswordChar
 * swaps in a style that answers the password-character hint with the chosen character.
 */
#include "platform/forms/form_text_box.h"

#include "platform/forms/form_geometry.h"

#include <QProxyStyle>

namespace platform {

namespace {

class PasswordCharStyle : public QProxyStyle {
public:
    explicit PasswordCharStyle(QChar shown) : shown_(shown) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return shown_.unicode();
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

private:
    QChar shown_;
};

}  // namespace

FormTextBox::FormTextBox(QWidget* parent, const QString& name, int leftTwips, int topTwips, int widthTwips, int heightTwips)
    : QLineEdit(parent) {
    setObjectName(name);
    PlaceInTwips(this, leftTwips, topTwips, widthTwips, heightTwips);
    connect(this, &QLineEdit::textChanged, this, &FormTextBox::TakeChangedText);
}

void FormTextBox::TakeChangedText() {
    // The length counts UTF-16 units, so a cut may split a surrogate pair, which no typed text holds.
    const QString typed = text();
    QString whole;
    whole.reserve(typed.size());
    const qsizetype at = cursorPosition();
    qsizetype cursor = at;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (typed[i].isHighSurrogate() && i + 1 < typed.size() && typed[i + 1].isLowSurrogate()) {
            whole += typed[i];
            whole += typed[++i];
        } else if (typed[i].isSurrogate()) {
            // A dropped half before the cursor moves the cursor left one: a, a lone half, b with
            // the cursor at 3 becomes ab with the cursor at 2.
            if (i < at) --cursor;
        } else {
            whole += typed[i];
        }
    }
    // Nothing was dropped, so the text stands and Change is raised here once.
    if (whole.size() == typed.size()) {
        emit Change();
        return;
    }
    setText(whole);  // raises Change for the whole text
    // Set after setText, which would leave the cursor at the end.
    setCursorPosition(static_cast<int>(cursor));
}

void FormTextBox::SetPasswordChar(QChar shown) {
    auto* style = new PasswordCharStyle(shown);
    // The box owns the style, so the style is deleted with the box.
    style->setParent(this);
    setStyle(style);
    setEchoMode(QLineEdit::Password);
}

void FormTextBox::SelectAllText() { setSelection(0, static_cast<int>(text().size())); }

}  // namespace platform
