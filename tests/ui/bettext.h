#pragma once
// The bet text window as the widget tests fill it: what a calculation
// hands it, and its text box.
#include "uitest.h"

#include "ui/frmclipboard.h"
#include "ui/windows.h"

#include <QPlainTextEdit>

inline QPlainTextEdit* textBox(mamekazoe::FrmClipBoard* w)
{
    return child<QPlainTextEdit>(w, QStringLiteral("TxtClipBoard"));
}

// As a calculation with the bet text switch on leaves it.
inline mamekazoe::FrmClipBoard* shownWith(const QString& clipText, const QString& count, const QString& total)
{
    Module1::setClipText(clipText);
    mamekazoe::FrmClipBoard* w = mamekazoe::Windows::frmClipBoard();
    w->DispMessage(count, total);
    w->showWithoutFocus();
    return w;
}
