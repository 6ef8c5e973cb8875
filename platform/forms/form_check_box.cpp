/*
 * Builds the form check box and option button on the toolkit's check and radio buttons, and sends
 * both user clicks and values set from code through one Click signal. The toolkit calls
 * nextCheckState for a user click, and code goes through SetValue. Both raise Click only when the
 * value moves, except a click on an option that is already selected. Option buttons do their own
 * exclusion among the FormOptionButton direct children of their parent. The arrow keys walk the
 * enabled, visible ones in ChildrenByPosition order.
 */
#include "platform/forms/form_check_box.h"

#include "platform/forms/form_geometry.h"
#include "platform/forms/tab_order.h"

#include <QKeyEvent>
#include <algorithm>
#include <vector>

namespace platform {

FormCheckBox::FormCheckBox(QWidget* parent, const QString& name, const QString& caption, int leftTwips, int topTwips,
                           int widthTwips, int heightTwips)
    : QCheckBox(caption, parent) {
    setObjectName(name);
    PlaceInTwips(this, leftTwips, topTwips, widthTwips, heightTwips);
}

// Maps the tri-state to form values: checked 1, greyed 2, anything else 0.
int FormCheckBox::Value() const {
    switch (checkState()) {
        case Qt::Checked: return 1;
        case Qt::PartiallyChecked: return 2;
        default: return 0;
    }
}

void FormCheckBox::SetValue(int value) {
    // Any value other than 1 or 2 becomes unchecked, so SetValue(5) acts as SetValue(0).
    const Qt::CheckState state = value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
    // Setting the current value again is silent: no change, no Click.
    if (state == checkState()) return;
    // Greyed needs tristate mode, which is switched on here and never switched off by this class.
    if (state == Qt::PartiallyChecked) setTristate(true);
    setCheckState(state);
    // Click comes after the state is set, so a handler reads the new Value and may set other
    // controls in turn.
    emit Click();
}

// A click from the user toggles between checked and unchecked, from greyed too, then raises Click.
void FormCheckBox::nextCheckState() {
    // Only Checked goes to Unchecked, so greyed (2) becomes checked (1) on a click.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    emit Click();
}

FormOptionButton::FormOptionButton(QWidget* parent, const QString& name, const QString& caption, int leftTwips, int topTwips,
                                   int widthTwips, int heightTwips)
    : QRadioButton(caption, parent) {
    setObjectName(name);
    // Exclusion is ours, so that code can leave every button of a group clear.
    setAutoExclusive(false);
    PlaceInTwips(this, leftTwips, topTwips, widthTwips, heightTwips);
}

void FormOptionButton::SetValue(bool selected) {
    // Already in the requested state, so nothing happens and no Click is raised.
    if (selected == isChecked()) return;
    // Clearing touches no sibling and raises no Click.
    if (!selected) return setChecked(false);
    // Only direct children of the same parent form the group, so options inside a nested frame
    // make a group of their own. Siblings are cleared with setChecked, not SetValue, so they raise
    // no Click.
    if (QWidget* container = parentWidget())
        for (FormOptionButton* other : container->findChildren<FormOptionButton*>(Qt::FindDirectChildrenOnly))
            if (other != this) other->setChecked(false);
    setChecked(true);
    // One Click, from this button, after the whole group is settled.
    emit Click();
}

// A click selects; clicking the selected button leaves it selected.
void FormOptionButton::nextCheckState() {
    // A click on the selected button still raises Click, though the value stays.
    if (isChecked()) {
        emit Click();
        return;
    }
    SetValue(true);
}

void FormOptionButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
    // Keys other than the four arrows, and a button without a parent, keep the toolkit's handling.
    if ((!forward && key != Qt::Key_Up && key != Qt::Key_Left) || !parentWidget()) return QRadioButton::keyPressEvent(event);
    std::vector<FormOptionButton*> group;
    // The group is the siblings in position order, skipping disabled buttons and those hidden
    // within the window.
    for (QWidget* sibling : ChildrenByPosition(parentWidget()))
        if (auto* option = qobject_cast<FormOptionButton*>(sibling); option && option->isEnabled() && option->isVisibleTo(window()))
            group.push_back(option);
    const auto self = std::find(group.begin(), group.end(), this);
    // A focused button that is disabled or hidden is not in the group, so the toolkit handles the
    // key.
    if (self == group.end()) return QRadioButton::keyPressEvent(event);
    const auto count = static_cast<std::ptrdiff_t>(group.size());
    // Wraps round: forward adds 1, back adds count - 1, which is -1 modulo count. With 3 buttons
    // and self at 0, Up gives (0 + 2) % 3 = 2, the last one. With one button the target is self,
    // and SetValue returns early.
    FormOptionButton* target = group[static_cast<std::size_t>(((self - group.begin()) + (forward ? 1 : count - 1)) % count)];
    target->setFocus(Qt::OtherFocusReason);
    // The focus moves before selecting, so Click handlers see the new focus.
    target->SetValue(true);
    event->accept();
}

}  // namespace platform
