#pragma once
// A form's combo box: a drop-down list, or a drop-down with a box the user types into, placed in
// twips; sorted lists keep their entries in order without regard to case. As in the form
// toolkit, adding entries selects none of them, Click follows a pick from the list (Enter on typed
// text that equals an entry picks it) and every new ListIndex set from code, and Change follows the
// text as it is typed or set from code (a pick from the list is a Click, not a Change).
#include <QComboBox>

namespace platform {

class FormComboBox : public QComboBox {
    Q_OBJECT

public:
    enum class Style { DropDownCombo, DropDownList };

    FormComboBox(QWidget* parent, const QString& name, int leftTwips, int topTwips, int widthTwips, int heightTwips,
                 Style style = Style::DropDownList, bool sorted = false);

    Style ComboStyle() const { return style_; }
    bool Sorted() const { return sorted_; }

    // Adds an entry, at its place when sorted, else at the end; returns its index (NewIndex).
    int AddItem(const QString& entry);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }

    // The selected entry; -1 for none, and in the typing style while the typed text is no entry.
    int ListIndex() const;
    // Selects entry index (-1 or an index outside the list selects none) and raises Click when
    // the index changes.
    void SetListIndex(int index);

    // The typed text, or in the list style the selected entry ("" for none).
    QString Text() const;
    // The typing style takes text as typed (Change when it differs); the list style selects the
    // entry that equals text, when there is one.
    void SetText(const QString& text);

signals:
    void Click();
    void Change();

private:
    // The entry that equals text exactly, -1 when none.
    int EntryOf(const QString& text) const;

    Style style_;
    bool sorted_;
};

}  // namespace platform
