// The bet text window under a real X server and window manager, where the
// window has a frame: a long formation's bet text wraps inside the client
// area, before and after the user resizes the window, only where a reader
// expects a line to break, and copies as built.
#include "uitest.h"

#include "ui/frmclipboard.h"
#include "ui/windows.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;
using mamekazoe::FrmClipBoard;
namespace Windows = mamekazoe::Windows;

namespace {
QString column(const QString& caption)
{
    QString line = caption;
    for (int horse = 1; horse <= 18; ++horse)
        line += QString::number(horse) + u"番、"_s;
    return line;
}

// Every horse ticked in all three columns of 3連単.
const QString kLongFormation = column(u"1着(1番目): "_s) + u"\r\n"_s + column(u"2着(2番目): "_s) + u"\r\n"_s +
                               column(u"3着(3番目): "_s) + u"\r\n各100円"_s;

// The characters of the text that lie outside what the window shows: the
// text box's viewport cut by the client area. Vertically only the lines in
// the viewport's height count when allRows is false (the rest scroll).
QString hiddenText(FrmClipBoard* w, QPlainTextEdit* box, bool allRows)
{
    QWidget* viewport = box->viewport();
    const QRect shown =
        QRect(viewport->mapTo(w, QPoint(0, 0)), viewport->size()).intersected(QRect(QPoint(0, 0), w->size()));
    const QString text = box->toPlainText();
    QString hidden;
    QTextCursor cursor(box->document());
    for (int pos = 0; pos < text.size(); ++pos) {
        if (text[pos] == u'\n')
            continue;
        // The character runs from the cursor before it to the cursor after
        // it, on the same line unless it ends one.
        cursor.setPosition(pos);
        const QRect before = box->cursorRect(cursor);
        cursor.setPosition(pos + 1);
        QRect after = box->cursorRect(cursor);
        if (after.top() != before.top())
            after = before.translated(box->fontMetrics().horizontalAdvance(text[pos]), 0);
        const QRect glyph = QRect(viewport->mapTo(w, before.topLeft()), viewport->mapTo(w, after.bottomLeft()))
                                .normalized();
        const bool inColumns = glyph.left() >= shown.left() && glyph.right() <= shown.right();
        const bool inRows = glyph.top() >= shown.top() && glyph.bottom() <= shown.bottom();
        if (!inColumns || (allRows && !inRows))
            hidden += text[pos];
    }
    return hidden;
}

// The soft line breaks of the wrapped text that fall anywhere but after
// "、" or a space, each shown with the line's end and the next line's start.
// Read from the layout the box paints, invisible characters dropped.
QStringList badBreaks(QPlainTextEdit* box)
{
    QStringList bad;
    QAbstractTextDocumentLayout* layout = box->document()->documentLayout();
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block); // lays the block out if it is not yet
        const QTextLayout* lines = block.layout();
        const QString text = block.text();
        for (int i = 0; i + 1 < lines->lineCount(); ++i) {
            QString before = text.left(lines->lineAt(i + 1).textStart());
            QString after = text.mid(lines->lineAt(i + 1).textStart());
            before.remove(QChar(0x2060));
            after.remove(QChar(0x2060));
            const bool afterPause = before.endsWith(u'、') || before.endsWith(u' ');
            const bool insideNumber = !before.isEmpty() && !after.isEmpty() && before.back().isDigit() &&
                                      after.front().isDigit();
            if (!afterPause || insideNumber || after.startsWith(u'番') || after.startsWith(u'、'))
                bad += before.right(6) + u'|' + after.left(6);
        }
    }
    return bad;
}

// Asks the window manager for a new size, as a drag of the frame does.
void resizeAsUser(QWidget* w, QSize size)
{
    QProcess xdotool;
    xdotool.start(u"xdotool"_s, {u"windowsize"_s, QString::number(w->winId()), QString::number(size.width()),
                                 QString::number(size.height())});
    QVERIFY(xdotool.waitForFinished(5000));
    QCOMPARE(xdotool.exitCode(), 0);
    QTRY_COMPARE(w->size(), size);
}
} // namespace

class TstFrmClipBoardX11 : public QObject {
    Q_OBJECT

private:
    FrmClipBoard* w = nullptr;
    QPlainTextEdit* box = nullptr;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    }

    void init()
    {
        beginUiTest();
        Module1::setClipEnabled(true);
        Module1::setClipText(kLongFormation);
        w = Windows::frmClipBoard();
        w->DispMessage(u"4896点"_s, u"489,600円"_s);
        w->showWithoutFocus();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The window manager's frame: only with it does the outer size differ.
        QTRY_VERIFY(w->frameGeometry().size() != w->size());
        box = child<QPlainTextEdit>(w, u"TxtClipBoard"_s);
        QVERIFY(box);
    }
    void cleanup() { endUiTest(); }

    void longLinesWrapInsideTheClientArea()
    {
        QCOMPARE(w->size(), mamekazoe::twipsRect(8295, 1545, 3750, 1830).size());
        QVERIFY(QRect(QPoint(0, 0), w->size()).contains(box->geometry()));
        QCOMPARE(hiddenText(w, box, false), QString());
        QCOMPARE(badBreaks(box).join(u"  "_s), QString());
        // Taller than the window once wrapped: the rest is reached by scrolling.
        QTRY_VERIFY(box->verticalScrollBar()->isVisible());
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
        QCOMPARE(hiddenText(w, box, false), QString());
    }

    void wrapsAgainAfterTheUserResizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("allRows");
        QTest::newRow("narrower") << QSize(160, 120) << false;
        QTest::newRow("tall enough for every line") << QSize(300, 700) << true;
        QTest::newRow("wide enough for every line") << QSize(900, 200) << true;
    }
    void wrapsAgainAfterTheUserResizes()
    {
        QFETCH(QSize, size);
        QFETCH(bool, allRows);
        resizeAsUser(w, size);
        QVERIFY(QRect(QPoint(0, 0), w->size()).contains(box->geometry()));
        QTRY_COMPARE(hiddenText(w, box, allRows), QString());
        QCOMPARE(badBreaks(box).join(u"  "_s), QString());
        if (allRows)
            QTRY_VERIFY(!box->verticalScrollBar()->isVisible());
    }

    void copiesTheTextAsBuilt()
    {
        const QString built = mamekazoe::withLfLines(kLongFormation) + u"\n\n4896点    489,600円"_s;
        QCOMPARE(w->text(), built);
        QGuiApplication::clipboard()->clear();
        w->activateWindow();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), built);
        // Selecting alone sets X11's primary selection, which a middle click pastes.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection), built);
    }
};

QTEST_MAIN(TstFrmClipBoardX11)
#include "tst_frmclipboard_x11.moc"
