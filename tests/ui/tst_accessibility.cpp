// What a screen reader gets through Qt's accessibility interfaces: the bet
// text as it is copied, with every offset, line and the caret mapped to it;
// the roles of the windows around it.
#include "bettext.h"
#include "uitest.h"

#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/frmmulti.h"
#include "ui/windows.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;
using mamekazoe::FrmClipBoard;
namespace Windows = mamekazoe::Windows;

namespace {
constexpr QChar kWordJoiner{0x2060};

QString column(const QString& caption)
{
    QString line = caption;
    for (int horse = 1; horse <= 18; ++horse)
        line += QString::number(horse) + u"番、"_s;
    return line;
}

// Every horse ticked in all three columns of 3連単, as the formation writes it.
const QString kFullFormation = column(u"1着(1番目): "_s) + u"\r\n"_s + column(u"2着(2番目): "_s) + u"\r\n"_s +
                               column(u"3着(3番目): "_s) + u"\r\n各100円"_s;

enum class Open { Box, Multi, Formation };

// The calculator, loaded into the calculator window and shown.
QWidget* shownCalculator(Open calculator)
{
    QWidget* content = calculator == Open::Box     ? static_cast<QWidget*>(Windows::frmMain())
                       : calculator == Open::Multi ? static_cast<QWidget*>(Windows::frmMulti())
                                                   : static_cast<QWidget*>(Windows::frmFormation());
    content->show();
    return content;
}

void clickMark(QCheckBox* check)
{
    QStyleOptionButton option;
    option.initFrom(check);
    const QRect mark = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, mark.center());
}

QAccessibleTextInterface* textOf(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->textInterface() : nullptr;
}

QString wholeText(QAccessibleTextInterface* text)
{
    return text->text(0, text->characterCount());
}

// The first shown notification among the accessible descendants of iface.
QAccessibleInterface* shownNotification(QAccessibleInterface* iface)
{
    if (iface->role() == QAccessible::Notification && !iface->state().invisible)
        return iface;
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* found = shownNotification(iface->child(i)))
            return found;
    return nullptr;
}

// The containers a reader announces by role and name, when they have no name.
void unnamedLevels(QAccessibleInterface* iface, const QString& path, QStringList& found)
{
    static const QList<QAccessible::Role> announced = {QAccessible::Window, QAccessible::Dialog,
                                                       QAccessible::Grouping, QAccessible::Pane,
                                                       QAccessible::Notification};
    if (iface->state().invisible)
        return;
    const QString name = iface->text(QAccessible::Name);
    const QString here = path + u'/' + QString::number(iface->role(), 16) + u':' + name;
    if (announced.contains(iface->role()) && name.isEmpty())
        found << here;
    for (int i = 0; i < iface->childCount(); ++i)
        unnamedLevels(iface->child(i), here, found);
}

// Steps through the text by one boundary type from the start, as a reader
// does with textAfterOffset, and returns the pieces.
QStringList pieces(QAccessibleTextInterface* text, QAccessible::TextBoundaryType type)
{
    QStringList all;
    int start = 0;
    int end = 0;
    QString piece = text->textAtOffset(0, type, &start, &end);
    while (!piece.isEmpty() && all.size() <= text->characterCount()) {
        all << piece;
        if (start < 0 || end <= start)
            break;
        piece = text->textAfterOffset(start, type, &start, &end);
    }
    return all;
}
} // namespace

class TstAccessibility : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        beginUiTest();
        Module1::setClipEnabled(true);
    }
    void cleanup() { endUiTest(); }

    // Each calculator's worked example, calculated by a click as the user
    // does: the bet text window's accessible text is the copied text.
    void betTextReadsAsCopied_data()
    {
        QTest::addColumn<Open>("calculator");
        QTest::addColumn<QString>("ending");
        QTest::newRow("box of 6 at 100") << Open::Box << u"\n\n15点    1,500円"_s;
        QTest::newRow("multi as it opens") << Open::Multi << u"\n\n816点    81,600円"_s;
        QTest::newRow("formation, 3連単 all ticked") << Open::Formation << u"\n\n4896点    489,600円"_s;
    }
    void betTextReadsAsCopied()
    {
        QFETCH(Open, calculator);
        QFETCH(QString, ending);
        QWidget* window = shownCalculator(calculator);
        QVERIFY(QTest::qWaitForWindowExposed(window->window()));
        if (calculator == Open::Formation) {
            QTest::mouseClick(child<QRadioButton>(window, u"Opt式別(4)"_s), Qt::LeftButton);
            for (int c = 1; c <= 3; ++c)
                clickMark(child<QCheckBox>(window, u"Chk全選択%1"_s.arg(c)));
        }
        QTest::mouseClick(child<QPushButton>(window, u"CmdCalc"_s), Qt::LeftButton);
        FrmClipBoard* clip = openFrmClipBoard();
        QVERIFY(clip);
        QVERIFY(QTest::qWaitForWindowExposed(clip));
        QVERIFY(clip->text().endsWith(ending));
        QAccessibleInterface* spoken = shownNotification(QAccessible::queryAccessibleInterface(window->window()));
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), ending.trimmed().replace(u"    "_s, u" "_s));

        QAccessibleTextInterface* text = textOf(textBox(clip));
        QVERIFY(text);
        const QString read = wholeText(text);
        QVERIFY(!read.contains(kWordJoiner));
        QCOMPARE(read, clip->text());
        QCOMPARE(QAccessible::queryAccessibleInterface(textBox(clip))->text(QAccessible::Value), read);

        QGuiApplication::clipboard()->clear();
        textBox(clip)->selectAll();
        textBox(clip)->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), read);
    }

    // The long formation wraps at the window's width: lines, words and
    // characters a reader steps through are all pieces of the copied text.
    void stepsThroughTheCopiedText_data()
    {
        QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
        QTest::newRow("characters") << QAccessible::CharBoundary;
        QTest::newRow("words") << QAccessible::WordBoundary;
        QTest::newRow("lines") << QAccessible::LineBoundary;
        QTest::newRow("paragraphs") << QAccessible::ParagraphBoundary;
    }
    void stepsThroughTheCopiedText()
    {
        QFETCH(QAccessible::TextBoundaryType, boundary);
        FrmClipBoard* w = shownWith(kFullFormation, u"4896点"_s, u"489,600円"_s);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QAccessibleTextInterface* text = textOf(textBox(w));
        const QStringList steps = pieces(text, boundary);
        QCOMPARE(steps.join(QString()), w->text());
        for (const QString& step : steps)
            QVERIFY2(!step.contains(kWordJoiner), qPrintable(step));
        if (boundary == QAccessible::CharBoundary)
            QCOMPARE(steps.size(), w->text().size());
        if (boundary == QAccessible::ParagraphBoundary)
            QCOMPARE(steps.size(), w->text().count(u'\n') + 1);
        if (boundary == QAccessible::LineBoundary) {
            // The lines as shown: more than the text has, each one ending
            // after "、", a space or at the end of a line of the text.
            QVERIFY2(steps.size() > w->text().count(u'\n') + 1, qPrintable(steps.join(u'|')));
            for (const QString& line : steps.first(steps.size() - 1))
                QVERIFY2(line.endsWith(u'、') || line.endsWith(u' ') || line.endsWith(u'\n'), qPrintable(line));
        }
    }

    // The lines a reader gets are the ones the box draws.
    void linesAreTheShownLines()
    {
        FrmClipBoard* w = shownWith(kFullFormation, u"4896点"_s, u"489,600円"_s);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QPlainTextEdit* box = textBox(w);
        QStringList drawn;
        for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            for (int i = 0; i < layout->lineCount(); ++i) {
                QString line = block.text().mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength());
                line.remove(kWordJoiner);
                drawn << line;
            }
        }
        QStringList read = pieces(textOf(box), QAccessible::LineBoundary);
        for (QString& line : read)
            line.remove(u'\n');
        QCOMPARE(read, drawn);
    }

    // Each offset is one character of the copied text: looked up, searched
    // for, put the caret on, selected and copied.
    void offsetsAreThoseOfTheCopiedText()
    {
        FrmClipBoard* w = shownWith(kFullFormation, u"4896点"_s, u"489,600円"_s);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QAccessibleTextInterface* text = textOf(textBox(w));
        const QString copied = w->text();
        QCOMPARE(text->characterCount(), copied.size());
        const int tenth = int(wholeText(text).indexOf(u"10番"_s));
        QCOMPARE(tenth, int(copied.indexOf(u"10番"_s)));
        QVERIFY(tenth > 0);
        for (int offset = 0; offset < copied.size(); ++offset) {
            int start = -1;
            int end = -1;
            QCOMPARE(text->textAtOffset(offset, QAccessible::CharBoundary, &start, &end), QString(copied[offset]));
            QCOMPARE(start, offset);
            QCOMPARE(end, offset + 1);
            text->setCursorPosition(offset);
            QCOMPARE(text->cursorPosition(), offset);
        }

        const QString wanted = u"10番、11番"_s;
        text->setSelection(0, tenth, tenth + int(wanted.size()));
        QCOMPARE(text->selectionCount(), 1);
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(QPair(start, end), QPair(tenth, tenth + int(wanted.size())));
        QGuiApplication::clipboard()->clear();
        textBox(w)->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), wanted);
    }

    // Each character's place on screen, asked by offset, gives back that
    // offset when pointed at, as a magnifier or mouse review does.
    void characterPlacesRoundTrip()
    {
        FrmClipBoard* w = shownWith(kFullFormation, u"4896点"_s, u"489,600円"_s);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QPlainTextEdit* box = textBox(w);
        QAccessibleTextInterface* text = textOf(box);
        const QRect viewport(box->viewport()->mapToGlobal(QPoint(0, 0)), box->viewport()->size());
        int checked = 0;
        for (int offset = 0; offset < text->characterCount(); ++offset) {
            if (w->text()[offset] == u'\n')
                continue;
            const QRect place = text->characterRect(offset);
            QVERIFY2(!place.isEmpty(), qPrintable(QString::number(offset)));
            if (!viewport.contains(place))
                continue; // scrolled out of sight
            // In the character's first half: its middle may count as past it.
            QCOMPARE(text->offsetAtPoint(QPoint(place.left() + place.width() / 4, place.center().y())), offset);
            ++checked;
        }
        QVERIFY(checked > 40);
    }

    // A reader asking for a piece of text out of sight gets it scrolled
    // into the window, the caret left where it was.
    void scrollsTextIntoSight()
    {
        FrmClipBoard* w = shownWith(kFullFormation, u"4896点"_s, u"489,600円"_s);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QPlainTextEdit* box = textBox(w);
        QAccessibleTextInterface* text = textOf(box);
        const QRect viewport(box->viewport()->mapToGlobal(QPoint(0, 0)), box->viewport()->size());
        const int last = text->characterCount() - 1;
        QVERIFY2(!viewport.contains(text->characterRect(last)), "the text fits: nothing to scroll");
        text->setCursorPosition(0);
        text->scrollToSubstring(last - 3, last);
        QVERIFY(viewport.contains(text->characterRect(last)));
        QVERIFY(viewport.contains(text->characterRect(last - 3)));
        QCOMPARE(text->cursorPosition(), 0);
        text->scrollToSubstring(0, 2);
        QVERIFY(viewport.contains(text->characterRect(0)));
    }

    // The arrow keys move the caret one character of the copied text at a
    // time, as a reader saying each character expects.
    void arrowKeysMoveOneCharacter()
    {
        FrmClipBoard* w = shownWith(kFullFormation, u"4896点"_s, u"489,600円"_s);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QPlainTextEdit* box = textBox(w);
        QAccessibleTextInterface* text = textOf(box);
        text->setCursorPosition(0);
        for (int expected = 1; expected <= 40; ++expected) {
            QTest::keyClick(box, Qt::Key_Right);
            QCOMPARE(text->cursorPosition(), expected);
        }
        for (int expected = 39; expected >= 30; --expected) {
            QTest::keyClick(box, Qt::Key_Left);
            QCOMPARE(text->cursorPosition(), expected);
        }
    }

    // A calculation by Enter in a field shows a notification with the two
    // results, which a reader speaks on its own; the keyboard stays put.
    // The same for a click on 計算！, and for the error texts.
    void resultsAreAnnounced_data()
    {
        QTest::addColumn<QString>("horses");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("6 at 100 by Enter") << u"6"_s << u"100"_s << false << u"15点 1,500円"_s;
        QTest::newRow("18 at 200 by 計算！") << u"18"_s << u"200"_s << true << u"153点 30,600円"_s;
        QTest::newRow("horse count not a number") << u"abc"_s << u"100"_s << false << u"エラー 頭数を確認"_s;
        QTest::newRow("amount not a number") << u"6"_s << u"abc"_s << false << u"15点 金額を確認"_s;
    }
    void resultsAreAnnounced()
    {
        QFETCH(QString, horses);
        QFETCH(QString, amount);
        QFETCH(bool, byClick);
        QFETCH(QString, spoken);
        QWidget* w = Windows::frmMain();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w->window()));
        auto* amountField = child<QLineEdit>(w, u"Txt金額"_s);
        auto* horsesField = child<QLineEdit>(w, u"TxtLeft"_s);
        amountField->setText(amount);
        typeInto(horsesField, horses);

        QAccessibleInterface* area = QAccessible::queryAccessibleInterface(child<QLabel>(w, u"LblAns"_s))->parent();
        auto notification = [area]() -> QAccessibleInterface* {
            for (int i = 0; i < area->childCount(); ++i)
                if (area->child(i)->role() == QAccessible::Notification)
                    return area->child(i);
            return nullptr;
        };
        QVERIFY(notification());
        QVERIFY(notification()->state().invisible);

        if (byClick) {
            QTest::mouseClick(child<QPushButton>(w, u"CmdCalc"_s), Qt::LeftButton);
        } else {
            QTest::keyClick(horsesField, Qt::Key_Return);
        }
        QAccessibleInterface* shown = notification();
        QVERIFY(shown);
        QVERIFY(!shown->state().invisible);
        QCOMPARE(shown->text(QAccessible::Name), spoken);
        if (!byClick)
            QCOMPARE(QApplication::focusWidget(), horsesField);
        // Nothing on screen: it covers no pixel of the window.
        QVERIFY(shown->rect().isEmpty());
    }

    // Each calculator in the calculator window: the window is the one frame,
    // named by its title, and no container inside it goes unnamed.
    void noUnnamedLevels_data()
    {
        QTest::addColumn<Open>("calculator");
        QTest::addColumn<QString>("title");
        QTest::newRow("box") << Open::Box << u"ボックス"_s;
        QTest::newRow("multi") << Open::Multi << u"マルチ(流し)"_s;
        QTest::newRow("formation") << Open::Formation << u"フォーメーション"_s;
    }
    void noUnnamedLevels()
    {
        QFETCH(Open, calculator);
        QFETCH(QString, title);
        QWidget* content = shownCalculator(calculator);
        QVERIFY(QTest::qWaitForWindowExposed(content->window()));
        QTest::mouseClick(child<QPushButton>(content, u"CmdCalc"_s), Qt::LeftButton);
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(content->window());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), title);
        QStringList found;
        for (int i = 0; i < window->childCount(); ++i)
            unnamedLevels(window->child(i), QString(), found);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u"; "_s)));
    }

    // The bet text window is a window to a reader, as the calculators are.
    void betTextWindowIsAFrame()
    {
        FrmClipBoard* w = shownWith(u"馬単6頭ボックス 各100円"_s, u"30点"_s, u"3,000円"_s);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        QCOMPARE(iface->role(), QAccessible::Window);
        QCOMPARE(iface->text(QAccessible::Name), u"買い目コピペ用ウィンドウ"_s);
        QCOMPARE(iface->childCount(), 1);
        QCOMPARE(iface->child(0)->text(QAccessible::Name), u"買い目"_s);
    }
};

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
