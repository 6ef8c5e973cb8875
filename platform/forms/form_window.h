#pragma once
// A form: a window whose client area has a fixed size in twips, with the toolkit's default and
// cancel buttons, the hourglass pointer and Unload. A form deletes itself once unloaded;
// FormInstance keeps the one loaded instance of a form class. Tab follows the controls' positions
// and shared access keys are parted when the form is shown.
#include <QDialog>
#include <QPointer>
#include <utility>

class QPushButton;
class QFont;

namespace platform {

// The forms' face: metric-compatible with the sans serif they were laid out in, 8.25 points
// unless a caption asks for more.
QFont FormFont(double points = 8.25, bool bold = false);

class FormWindow : public QDialog {
    Q_OBJECT

public:
    enum class Border { FixedSingle, FixedDialog, Sizable };

    FormWindow(const QString& name, const QString& caption, int widthTwips, int heightTwips, Border border = Border::FixedSingle);

    // Closes the window: its Unload runs once and the window is deleted when events next run.
    void Unload();
    bool Unloaded() const { return unloaded_; }

    // Enter clicks the default button (unless another button has the focus); Escape and the close
    // box click the cancel button when there is one.
    void SetDefaultButton(QPushButton* button);
    void SetCancelButton(QPushButton* button);

    void SetHourglass(bool on);

    // Alt with one of these keys is the form's own (its KeyUp gives the focus to a control): a
    // caption holding one of them as its access key takes its next free letter.
    void ReserveAccessKeys(const QString& keys) { reservedAccessKeys_ = keys; }

    void SetHeightTwips(int heightTwips);
    void SetSizeTwips(int widthTwips, int heightTwips);
    int WidthTwips() const { return widthTwips_; }
    int HeightTwips() const { return heightTwips_; }

protected:
    // The window's Unload event.
    virtual void OnUnload() {}
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    int widthTwips_;
    int heightTwips_;
    bool unloaded_ = false;
    QPointer<QPushButton> cancelButton_;
    QString reservedAccessKeys_;
};

// The one instance of a form class: referring to it loads it; it is gone once unloaded.
template <class Form>
class FormInstance {
public:
    template <class... Args>
    Form& Load(Args&&... args) {
        if (!form_ || form_->Unloaded()) form_ = new Form(std::forward<Args>(args)...);
        return *form_;
    }

    // Enabled and made visible, loading it first; nullptr when its Load unloaded it again.
    template <class... Args>
    Form* Show(Args&&... args) {
        Form& form = Load(std::forward<Args>(args)...);
        if (form.Unloaded()) return nullptr;
        form.setEnabled(true);
        form.show();
        form.raise();
        form.activateWindow();
        return &form;
    }

    // The loaded instance, or nullptr.
    Form* Get() const { return form_ && !form_->Unloaded() ? form_.data() : nullptr; }

    void Unload() {
        if (Form* form = Get()) form->Unload();
    }

private:
    QPointer<Form> form_;
};

}  // namespace platform
