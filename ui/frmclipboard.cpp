#include "ui/frmclipboard.h"

#include "ui/appicon.h"
#include "ui/design.h"
#include "ui/message.h"
#include "ui/module1.h"

#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cstdlib>

namespace mamekazoe {
namespace {
// Twips: the client area and its place on the screen, and the text box.
constexpr QRect kClient{8295, 1545, 3750, 1830};
constexpr QRect kTxtClipBoard{0, 0, 5415, 3615};

// Unicode lets a line break fall between a digit and a kanji, so a wrapped
// formation could read "14" at one line's end and "番、" at the next. The box
// shows a word joiner at every break opportunity that does not follow "、",
// "・" or a space, which keeps each "14番、", "1着(1番目): " and "各100円"
// whole; the joiners never leave the box.
constexpr QChar kWordJoiner{0x2060};

QString withJoiners(const QString& text)
{
    QString shown;
    shown.reserve(text.size() * 2);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < text.size(); at = breaks.toNextBoundary()) {
        shown += QStringView(text).sliced(from, at - from);
        from = at;
        const QChar before = text[at - 1];
        if (before != u'、' && before != u'・' && before != u' ' && before != u'\n')
            shown += kWordJoiner;
    }
    shown += QStringView(text).sliced(from);
    return shown;
}

QString withoutJoiners(QString text)
{
    text.remove(kWordJoiner);
    return text;
}
} // namespace

// The text box: copying, dragging and X11's primary selection all take the
// selection from createMimeDataFromSelection, which hands out plain text only.
class ClipTextBox : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        auto* data = new QMimeData;
        data->setText(withoutJoiners(textCursor().selection().toPlainText()));
        return data;
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const int before = textCursor().position();
        QPlainTextEdit::keyPressEvent(event);
        // A joiner has no width but is a cursor stop of its own: one more step
        // over it, so that every arrow press moves the cursor where it shows.
        const int after = textCursor().position();
        if (after != before &&
            withoutJoiners(toPlainText().sliced(std::min(before, after), std::abs(after - before))).isEmpty())
            QPlainTextEdit::keyPressEvent(event);
    }
};

FrmClipBoard::FrmClipBoard()
    : TxtClipBoard(new ClipTextBox(this))
{
    setObjectName(QStringLiteral("FrmClipBoard"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("買い目コピペ用ウィンドウ"));
    setWindowIcon(appIcon());
    setFont(windowFont());
    setGeometry(twipsRect(kClient));

    TxtClipBoard->setObjectName(QStringLiteral("TxtClipBoard"));
    TxtClipBoard->setAccessibleName(QStringLiteral("買い目"));
    // Locked: without TextEditable typing, cutting and pasting are refused,
    // while selecting and copying by mouse and keys stay.
    TxtClipBoard->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A text box selectable by mouse still takes an input method's text, so
    // the box tells the input method it takes none and drops what comes.
    TxtClipBoard->installEventFilter(this);
    // Long lines wrap at the box's width, after "、" or a space, or between
    // any two characters where one piece is wider than the box, so every
    // number of a long formation stays in sight; the text itself keeps its
    // lines as built.
    TxtClipBoard->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtClipBoard->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TxtClipBoard->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Wrapped, a long formation is taller than the window: the bar appears
    // only then, so the lines below can be reached.
    TxtClipBoard->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TxtClipBoard->setGeometry(twipsRect(kTxtClipBoard));
}

void FrmClipBoard::DispMessage(QString countText, QString totalText)
{
    if (!Module1::ClipEnabled())
        return;
    TxtClipBoard->setPlainText(
        withJoiners(withLfLines(Module1::ClipText() + u"\r\n\r\n" + countText + u"    " + totalText)));
}

void FrmClipBoard::showWithoutFocus()
{
    show();
    raise();
}

QString FrmClipBoard::text() const
{
    return withoutJoiners(TxtClipBoard->toPlainText());
}

void FrmClipBoard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTextBox();
}

bool FrmClipBoard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtClipBoard) {
        if (event->type() == QEvent::InputMethod)
            return true;
        if (event->type() == QEvent::InputMethodQuery) {
            auto* query = static_cast<QInputMethodQueryEvent*>(event);
            if (query->queries() & Qt::ImEnabled) {
                query->setValue(Qt::ImEnabled, false);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmClipBoard::fitTextBox()
{
    // The client area, not the outer size with frame and title bar: a box
    // that large would reach past the client area's right and bottom edges,
    // which would cut off the ends of its wrapped lines.
    TxtClipBoard->setGeometry(0, 0, width(), height());
}

} // namespace mamekazoe

#include "frmclipboard.moc"
