#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace mamekazoe {

// A modal message box: no icon, one OK button, the exact title and text.
// Returns when the user has closed it.
void showMessage(QWidget* parent, const QString& title, const QString& text);

// Tests observe messages through this seam instead of a real box;
// an empty handler restores the real one.
using MessageHandler = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
void setMessageHandler(MessageHandler handler);

} // namespace mamekazoe
