/*
 * Wraps the toolkit combo box so that selection and text follow form rules. In the typing style
 * the text lives in the line edit, apart from which entry is current. List changes made from code
 * run under a signal blocker, so they raise neither Click nor Change. ListIndex is worked out from
 * the typed text in the typing style. SetListIndex and SetText emit Click or Change themselves
 * after their quiet change, while user picks and edits reach the same signals through activated
 * and textEdited.
 */
#include "platform/forms/form_combo_box.h"

#include "platform/forms/form_geometry.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace platform {

FormComboBox::FormComboBox(QWidget* parent, const QString& name, int leftTwips, int topTwips, int widthTwips, int heightTwips,
                           Style style, bool sorted)
    : QComboBox(parent), style_(style), sorted_(sorted) {
    setObjectName(name);
    PlaceInTwips(this, leftTwips, topTwips, widthTwips, heightTwips);
    if (style_ == Style::DropDownCombo) {
        setEditable(true);
        // Typed text is only the box's text, never a new entry, and is not completed from the list.
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        // textEdited fires only for typing, not for setText, which is why SetText emits Change
        // itself.
        connect(lineEdit(), &QLineEdit::textEdited, this, &FormComboBox::Change);
    }
    // activated fires only for a pick from the list, so an index set from code gets its Click from
    // SetListIndex.
    connect(this, &QComboBox::activated, this, &FormComboBox::Click);
}

int FormComboBox::AddItem(const QString& entry) {
    int index = count();
    if (sorted_) {
        index = 0;
        while (index < count() && QString::compare(itemText(index), entry, Qt::CaseInsensitive) <= 0) ++index;
    }
    const int selected = currentIndex();
    const QString typed = style_ == Style::DropDownCombo ? lineEdit()->text() : QString();
    {
        // The toolkit selects the first entry of an empty box, and the typed text would follow it.
        const QSignalBlocker quiet(this);
        insertItem(index, entry);
        // Keeps the same entry selected: an insert at or before it shifts it by one, and none
        // selected stays none.
        setCurrentIndex(selected < 0 ? -1 : (selected >= index ? selected + 1 : selected));
        // Puts back the typed text, which setCurrentIndex would replace.
        if (style_ == Style::DropDownCombo) lineEdit()->setText(typed);
    }
    return index;
}

void FormComboBox::RemoveItem(int index) {
    if (index < 0 || index >= count()) return;
    const QString typed = style_ == Style::DropDownCombo ? lineEdit()->text() : QString();
    const bool wasSelected = index == currentIndex();
    const QSignalBlocker quiet(this);
    removeItem(index);
    // Removing the selected entry leaves none selected, not the next entry.
    if (wasSelected) setCurrentIndex(-1);
    if (style_ == Style::DropDownCombo) lineEdit()->setText(typed);
}

void FormComboBox::Clear() {
    const QSignalBlocker quiet(this);
    // Clearing the list keeps the typed text in the typing style.
    const QString typed = style_ == Style::DropDownCombo ? lineEdit()->text() : QString();
    clear();
    if (style_ == Style::DropDownCombo) lineEdit()->setText(typed);
}

int FormComboBox::ListIndex() const {
    if (style_ == Style::DropDownList) return currentIndex();
    const int selected = currentIndex();
    // The current entry counts only while the text still equals it; otherwise the typed text is
    // looked up, so typing an entry's exact text selects it.
    if (selected >= 0 && itemText(selected) == lineEdit()->text()) return selected;
    return EntryOf(lineEdit()->text());
}

void FormComboBox::SetListIndex(int index) {
    // Out-of-range indices become -1 before the comparison, so SetListIndex(99) with none selected
    // is silent.
    if (index < 0 || index >= count()) index = -1;
    // Compared with ListIndex, not currentIndex, so selecting the entry whose text is already
    // typed raises no Click.
    if (index == ListIndex()) return;
    {
        const QSignalBlocker quiet(this);
        setCurrentIndex(index);
        // In the typing style the box text follows the selection, and selecting none empties it.
        if (style_ == Style::DropDownCombo) lineEdit()->setText(index < 0 ? QString() : itemText(index));
    }
    emit Click();
}

QString FormComboBox::Text() const {
    if (style_ == Style::DropDownCombo) return lineEdit()->text();
    return currentIndex() < 0 ? QString() : currentText();
}

void FormComboBox::SetText(const QString& text) {
    if (style_ == Style::DropDownList) {
        // The list style ignores text that equals no entry; a match goes through SetListIndex, so
        // Click follows only if the selection moves.
        if (const int entry = EntryOf(text); entry >= 0) SetListIndex(entry);
        return;
    }
    if (text == lineEdit()->text()) return;
    lineEdit()->setText(text);
    emit Change();
}

int FormComboBox::EntryOf(const QString& text) const {
    // Exact and case-sensitive, unlike the sort order: "Apple" does not find "apple".
    return findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

}  // namespace platform
