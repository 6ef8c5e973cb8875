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
    connect(this, &QLineEdit::textChanged, this, &FormTextBox::Change);
}

void FormTextBox::SetPasswordChar(QChar shown) {
    auto* style = new PasswordCharStyle(shown);
    style->setParent(this);
    setStyle(style);
    setEchoMode(QLineEdit::Password);
}

void FormTextBox::SelectAllText() { setSelection(0, static_cast<int>(text().size())); }

}  // namespace platform
