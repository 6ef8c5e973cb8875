#pragma once
// Access keys ("&" in a caption) that two captions of one window share: the caption that comes
// later in the window's order of position takes the next free letter of its own text, so that
// each key reaches one control. The text apart from the "&" stays as it was.
#include <QChar>
#include <QString>

class QWidget;

namespace platform {

// The character after a caption's lone "&", lower-cased; a null QChar when there is none.
QChar AccessKeyOf(const QString& caption);

// reserved: keys the window itself handles, which count as held before every caption.
void ResolveAccessKeyClashes(QWidget* window, const QString& reserved = {});

}  // namespace platform
