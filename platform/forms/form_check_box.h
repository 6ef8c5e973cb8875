#pragma once
// A form's check box and option button. As in the form toolkit, setting the value from code raises
// Click when the value changes, and a Click handler may set other values (the cascade runs at once).
// Option buttons of one container exclude each other, yet all of them may be clear; the arrow keys
// move through them in order of position and select the one they reach.
#include <QCheckBox>
#include <QRadioButton>

namespace platform {

class FormCheckBox : public QCheckBox {
    Q_OBJECT

public:
    FormCheckBox(QWidget* parent, const QString& name, const QString& caption, int leftTwips, int topTwips, int widthTwips,
                 int heightTwips);

    // 0 unchecked, 1 checked, 2 greyed.
    int Value() const;
    void SetValue(int value);

signals:
    void Click();

protected:
    void nextCheckState() override;
};

class FormOptionButton : public QRadioButton {
    Q_OBJECT

public:
    FormOptionButton(QWidget* parent, const QString& name, const QString& caption, int leftTwips, int topTwips, int widthTwips,
                     int heightTwips);

    bool Value() const { return isChecked(); }
    // Selecting clears the other option buttons of the container and raises Click; clearing does not.
    void SetValue(bool selected);

signals:
    void Click();

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace platform
