#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace mamekazoe {

// A modal message box: no icon, one OK button, the exact title and text.
// Returns when the user has closed it.
void showMessage(QWidget* parent, const QString& title, const QString& text);

// The same, with its text selectable by mouse and keyboard, for a text the
// user may want to copy.
void showCopyableMessage(QWidget* parent, const QString& title, const QString& text);

// Tests observe messages through this seam instead of a real box;
// an empty handler restores the real one. Returns the handler it replaces.
using MessageHandler = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
MessageHandler setMessageHandler(MessageHandler handler);

// Texts of the system join their lines with CR LF; Qt's text widgets want
// LF alone, and would show a lone CR as a glyph.
QString withLfLines(QString text);

} // namespace mamekazoe
