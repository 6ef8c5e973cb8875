#include "platform/forms/access_keys.h"

#include "platform/forms/tab_order.h"

#include <QAbstractButton>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Index of the character a lone "&" marks, or -1.
qsizetype AccessKeyIndex(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] != QLatin1Char('&')) return i + 1;
        ++i;
    }
    return -1;
}

void CollectButtons(const QWidget* container, std::vector<QAbstractButton*>& buttons) {
    for (QWidget* child : ChildrenByPosition(container)) {
        if (auto* button = qobject_cast<QAbstractButton*>(child)) buttons.push_back(button);
        CollectButtons(child, buttons);
    }
}

// The caption with its "&" moved before the first character from the old key on (then round from
// the start) whose letter no other key holds; the caption unchanged when every letter is taken.
QString WithFreeKey(const QString& caption, const std::vector<QChar>& taken) {
    const qsizetype keyIndex = AccessKeyIndex(caption);
    QString plain = caption;
    plain.remove(keyIndex - 1, 1);
    const qsizetype oldKey = keyIndex - 1;
    for (qsizetype step = 1; step < plain.size(); ++step) {
        const qsizetype i = (oldKey + step) % plain.size();
        const QChar letter = plain[i].toLower();
        if (!letter.isLetterOrNumber() || std::find(taken.begin(), taken.end(), letter) != taken.end()) continue;
        return plain.left(i) + QLatin1Char('&') + plain.mid(i);
    }
    return caption;
}

}  // namespace

QChar AccessKeyOf(const QString& caption) {
    const qsizetype index = AccessKeyIndex(caption);
    return index < 0 ? QChar() : caption[index].toLower();
}

void ResolveAccessKeyClashes(QWidget* window, const QString& reserved) {
    std::vector<QAbstractButton*> buttons;
    CollectButtons(window, buttons);
    std::vector<QChar> assigned;
    for (const QChar key : reserved) assigned.push_back(key.toLower());
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        const QChar key = AccessKeyOf(buttons[k]->text());
        if (key.isNull()) continue;
        if (std::find(assigned.begin(), assigned.end(), key) != assigned.end()) {
            // Free: held neither by an earlier caption nor by a later one's own key.
            std::vector<QChar> taken = assigned;
            for (std::size_t later = k + 1; later < buttons.size(); ++later) taken.push_back(AccessKeyOf(buttons[later]->text()));
            buttons[k]->setText(WithFreeKey(buttons[k]->text(), taken));
        }
        assigned.push_back(AccessKeyOf(buttons[k]->text()));
    }
}

}  // namespace platform
