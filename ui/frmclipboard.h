#pragma once
// The bet text window: shows the last bet text with its count and total,
// for the user to select and copy. Shared by all calculators.
#include <QWidget>

namespace mamekazoe {

class ClipTextBox;

class FrmClipBoard : public QWidget {
    Q_OBJECT

public:
    FrmClipBoard();

    // Sets the text to ClipText, an empty line and the two results, when the
    // bet text switch is on; does nothing otherwise. Does not show the window.
    void DispMessage(QString countText, QString totalText);

    // Brings the window up, at the front, without taking the keyboard focus
    // from the calculator.
    void showWithoutFocus();

    QString text() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitTextBox();

    ClipTextBox* TxtClipBoard;
};

} // namespace mamekazoe
