// The formation window: its field size, bet types, select-all boxes,
// calculation and bet text, driven through real key and mouse events.
#include "uitest.h"

#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/windows.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

using namespace Qt::Literals::StringLiterals;
using mamekazoe::FrmFormation;
namespace Windows = mamekazoe::Windows;

using Numbers = QList<int>;

namespace {
// Plays a user at the formation window and checks what it shows, counts and writes as bet text.
// Input goes in through mouse clicks and typed keys, with tick for the number boxes; results are
// read back from the labels, from ticked and shown, and from Module1's bet text, which is compared
// with what betText builds independently of the window. Order matters: a changed bet type or an
// accepted field size clears the ticks, so tests set those two first and tick afterwards, unless
// the clearing is what they check. Tests that can raise a message hold a MessageLog, which records
// it.
Numbers upTo(int n)
{
    Numbers all;
    // Counts from 1, so an n below 1 gives an empty list.
    for (int k = 1; k <= n; ++k)
        all << k;
    return all;
}

// The bet text written out for the ticks given, lines joined by CR LF.
QString betText(const QList<Numbers>& columns, const QString& amount)
{
    QStringList lines;
    // A column without ticks still gets its line, made of the caption alone. The columns {1} and
    // {2} at 100 give "1着(1番目): 1番、", "2着(2番目): 2番、" and "各100円".
    for (qsizetype c = 0; c < columns.size(); ++c) {
        // One arg call fills both %1 marks with the same column number.
        QString line = u"%1着(%1番目): "_s.arg(c + 1);
        for (int k : columns[c])
            line += QString::number(k) + u"番、"_s;
        lines << line;
    }
    // The amount goes in as typed, not as read: 150.5 is calculated as 150 but stands as 各150.5円.
    lines << u"各"_s + amount + u"円"_s;
    // CR LF stands between the lines and not after the last one.
    return lines.join(u"\r\n"_s);
}
} // namespace

// Qt Test runs init and cleanup around each row of a _data table, so no row inherits ticks, texts
// or the switch from the row before. A QVERIFY inside a helper leaves just that helper: the test
// is marked as failed but goes on after the call.
class TstFrmFormation : public QObject {
    Q_OBJECT

private:
    // Set by openWindow. After closeWindow it points to a deleted window until openWindow is
    // called again.
    FrmFormation* w = nullptr;
    // The finders look their control up by name at each call and keep nothing, so after a
    // reopening they give the controls of the new window.
    QLineEdit* txtNum馬() { return child<QLineEdit>(w, u"TxtNum馬"_s); }
    QLineEdit* txt金額() { return child<QLineEdit>(w, u"Txt金額"_s); }
    QLabel* lblAns() { return child<QLabel>(w, u"LblAns"_s); }
    QLabel* txt総額() { return child<QLabel>(w, u"Txt総額"_s); }
    QPushButton* cmdCalc() { return child<QPushButton>(w, u"CmdCalc"_s); }
    // The index is the bet type of the data tables: 0 馬連・ワイド, 1 枠連, 2 馬単, 3 3連複, 4 3連単.
    QRadioButton* opt(int i) { return child<QRadioButton>(w, u"Opt式別(%1)"_s.arg(i)); }
    // Counted from 0, unlike box and selectAll: fra馬(2) is the frame of column 3.
    QGroupBox* fra馬(int c) { return child<QGroupBox>(w, u"Fra馬(%1)"_s.arg(c)); }
    // Columns and boxes are numbered from 1, as on screen.
    QCheckBox* box(int column, int k) { return child<QCheckBox>(w, u"Chk馬%1(%2)"_s.arg(column).arg(k)); }
    QCheckBox* selectAll(int column) { return child<QCheckBox>(w, u"Chk全選択%1"_s.arg(column)); }
    QAction* mnuCopyPaste() { return child<QAction>(w, u"MnuCopyPaste"_s); }

    // Waits until the window is active, since the focus checks and the keys sent to the focus
    // widget depend on it.
    void openWindow()
    {
        w = Windows::frmFormation();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    void closeWindow()
    {
        w->close();
        // The window is deleted by a posted event; delivering it here makes the next openWindow
        // build a new window instead of meeting the closed one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!openFrmFormation());
    }

    // On the check mark itself: a short caption leaves the middle of the
    // box outside what reacts to the mouse.
    static void click(QCheckBox* check)
    {
        // A user can click a visible box only, so a test that aims at a hidden one fails here and
        // not later with an odd count.
        QVERIFY(check->isVisible());
        QStyleOptionButton option;
        // Takes size, state and direction from the box itself, so the style gives the mark's place
        // as it is drawn on this box.
        option.initFrom(check);
        const QRect mark = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
        QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, mark.center());
    }

    // Each click toggles, so the boxes named must be unticked before; one already ticked would be
    // turned off and fail the check.
    void tick(int column, const Numbers& numbers)
    {
        for (int k : numbers) {
            click(box(column, k));
            QVERIFY(box(column, k)->isChecked());
        }
    }

    // Looks at all 18 boxes, hidden ones too, so a tick left behind on a box out of sight is
    // found.
    Numbers ticked(int column)
    {
        Numbers on;
        for (int k = 1; k <= 18; ++k)
            if (box(column, k)->isChecked())
                on << k;
        return on;
    }

    // Boxes not hidden, also in a column whose frame is.
    Numbers shown(int column)
    {
        Numbers on;
        // isHidden tells of the box's own setting. isVisible would be false for the whole of
        // column 3 while its frame is hidden, and the size rule could not be checked there.
        for (int k = 1; k <= 18; ++k)
            if (!box(column, k)->isHidden())
                on << k;
        return on;
    }

private slots:
    void init()
    {
        // Comes before the window opens because the window takes over the switch at load: the
        // switch-off row of startsInDesignState counts on finding it off.
        beginUiTest();
        openWindow();
    }
    void cleanup() { endUiTest(); }

    void startsInDesignState_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::newRow("switch off at load") << false;
        QTest::newRow("switch on at load") << true;
    }
    void startsInDesignState()
    {
        QFETCH(bool, switchOn);
        if (switchOn) {
            // The window that init opened has already taken the switch as off, so it is closed and
            // a new one loads with the switch on.
            closeWindow();
            Module1::setClipEnabled(true);
            openWindow();
        }
        QCOMPARE(mnuCopyPaste()->isChecked(), switchOn);
        QCOMPARE(w->windowTitle(), u"フォーメーション"_s);
        QVERIFY(opt(0)->isChecked());
        QCOMPARE(QApplication::focusWidget(), opt(0));
        QCOMPARE(txtNum馬()->text(), u"18"_s);
        QCOMPARE(w->num馬(), 18);
        QCOMPARE(txt金額()->text(), u"100"_s);
        // Both result labels stay empty until the first calculation.
        QCOMPARE(lblAns()->text(), QString());
        QCOMPARE(txt総額()->text(), QString());
        QCOMPARE(fra馬(0)->title(), u"1頭目"_s);
        QCOMPARE(fra馬(1)->title(), u"2頭目"_s);
        QCOMPARE(fra馬(2)->title(), u"3頭目"_s);
        QVERIFY(fra馬(0)->isVisible() && fra馬(1)->isVisible());
        // The design starts with 馬連・ワイド, a bet on two, so the third column and its select-all box
        // are hidden.
        QVERIFY(!fra馬(2)->isVisible());
        QVERIFY(selectAll(1)->isVisible() && selectAll(2)->isVisible());
        QVERIFY(!selectAll(3)->isVisible());
        for (int c = 1; c <= 3; ++c) {
            // Column 3 has its 18 boxes ready too, though its frame hides them.
            QCOMPARE(shown(c), upTo(18));
            QCOMPARE(ticked(c), Numbers());
            QVERIFY(!selectAll(c)->isChecked());
        }
    }

    // Bet type, field size, ticks and amount set through the window, then
    // Enter in the amount field.
    void calculates_data()
    {
        QTest::addColumn<int>("betType");
        QTest::addColumn<QString>("fieldSize");
        QTest::addColumn<QList<Numbers>>("ticks");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("betTextBuilt");

        // Unordered, this gives 1-2, 1-3 and 2-3, so 3 bets. Ordered, 2-1 counts beside 1-2, which
        // makes 4.
        const QList<Numbers> example{{1, 2}, {1, 2, 3}};
        // Ordered: 2 choices, then 4 - 1, then 6 - 2, so 2 x 3 x 4 = 24. Unordered: 4 triples hold
        // both 1 and 2, and with just one of them there are 5 pairs from 3 to 6 that include 3 or
        // 4, so 4 + 2 x 5 = 14.
        const QList<Numbers> three{{1, 2}, {1, 2, 3, 4}, {1, 2, 3, 4, 5, 6}};
        QTest::newRow("馬連・ワイド worked example") << 0 << u"18"_s << example << u"100"_s << u"3点"_s << u"300円"_s << true;
        QTest::newRow("馬単 ordered pairs") << 2 << u"18"_s << example << u"100"_s << u"4点"_s << u"400円"_s << true;
        QTest::newRow("3連複 unordered triples") << 3 << u"18"_s << three << u"100"_s << u"14点"_s << u"1,400円"_s << true;
        QTest::newRow("3連単 ordered triples") << 4 << u"18"_s << three << u"100"_s << u"24点"_s << u"2,400円"_s << true;
        // Six orders of the same three horses are one 3連複 bet.
        QTest::newRow("3連複 of 1,2,3 in every column")
            << 3 << u"18"_s << QList<Numbers>{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}} << u"100"_s << u"1点"_s << u"100円"_s
            << true;
        // Nothing to bet is no error: the total reads 000円 and the bet text is built, with a bare
        // caption for column 2.
        QTest::newRow("no tick in column 2") << 0 << u"18"_s << QList<Numbers>{{1, 2}, {}} << u"100"_s << u"0点"_s
                                             << u"000円"_s << true;
        QTest::newRow("amount 150") << 0 << u"18"_s << example << u"150"_s << u"3点"_s << u"450円"_s << true;
        QTest::newRow("amount 150.5 reads as 150, text kept")
            << 0 << u"18"_s << example << u"150.5"_s << u"3点"_s << u"450円"_s << true;
        // Horse 6 is in both columns and cannot be paired with itself, which leaves 6-1 and 6-5.
        QTest::newRow("field 6, ticks up to 6") << 2 << u"6"_s << QList<Numbers>{{6}, {1, 5, 6}} << u"100"_s << u"2点"_s
                                                << u"200円"_s << true;
        // 12 horses in 8 brackets put two in the four highest. That gives 1-2, 1-8, 2-8 and 8-8;
        // 1-1 is out, as bracket 1 holds one horse.
        QTest::newRow("枠連 N=12 same bracket allowed above b")
            << 1 << u"12"_s << QList<Numbers>{{1, 8}, {1, 2, 8}} << u"100"_s << u"4点"_s << u"400円"_s << true;
        // With 8 horses no bracket holds two, so 1-1 is no bet.
        QTest::newRow("枠連 N=8 no same bracket") << 1 << u"8"_s << QList<Numbers>{{1}, {1}} << u"100"_s << u"0点"_s
                                                << u"000円"_s << true;
        // The ninth horse makes bracket 8 the one with two; the next row has its neighbour 7 still
        // at one.
        QTest::newRow("枠連 N=9 bracket 8 holds two") << 1 << u"9"_s << QList<Numbers>{{8}, {8}} << u"100"_s << u"1点"_s
                                                    << u"100円"_s << true;
        QTest::newRow("枠連 N=9 bracket 7 holds one") << 1 << u"9"_s << QList<Numbers>{{7}, {7}} << u"100"_s
                                                    << u"0点"_s << u"000円"_s << true;
        // At 16 horses the pairs reach down to bracket 1.
        QTest::newRow("枠連 N=16 bracket 1 holds two") << 1 << u"16"_s << QList<Numbers>{{1}, {1}} << u"100"_s
                                                     << u"1点"_s << u"100円"_s << true;
        // Tells 10 from 9: with 10 horses bracket 7 holds two, so 6-7 and 7-7 count; with 9 it
        // would be 6-7 alone.
        QTest::newRow("枠連 N=9.5 reads as 10") << 1 << u"9.5"_s << QList<Numbers>{{6, 7}, {6, 7}} << u"100"_s
                                               << u"2点"_s << u"200円"_s << true;
        // An amount that cannot be used leaves the count standing. The total gives way to the
        // request to check the amount, and no bet text is built.
        QTest::newRow("amount not a number") << 0 << u"18"_s << example << u"abc"_s << u"3点"_s << u"金額を確認"_s
                                             << false;
        QTest::newRow("amount empty") << 0 << u"18"_s << example << QString() << u"3点"_s << u"金額を確認"_s << false;
        // Reads as a number, but 9,000,000,000 is above 2,147,483,647, the largest signed 32-bit
        // value.
        QTest::newRow("amount beyond 32 bits") << 0 << u"18"_s << example << u"9e9"_s << u"3点"_s << u"金額を確認"_s
                                               << false;
        // The amount itself fits in 32 bits; 3 x 1,000,000,000 does not.
        QTest::newRow("total beyond 32 bits") << 0 << u"18"_s << example << u"1e9"_s << u"3点"_s << u"金額を確認"_s
                                              << false;
        // 1-2 and 1-3 make 2,000,000,000, still below 2,147,483,647.
        QTest::newRow("total just inside 32 bits") << 0 << u"18"_s << QList<Numbers>{{1}, {2, 3}} << u"1e9"_s
                                                   << u"2点"_s << u"2,000,000,000円"_s << true;
    }
    void calculates()
    {
        QFETCH(int, betType);
        QFETCH(QString, fieldSize);
        QFETCH(QList<Numbers>, ticks);
        QFETCH(QString, amount);
        QFETCH(QString, count);
        QFETCH(QString, total);
        QFETCH(bool, betTextBuilt);

        MessageLog log;
        mnuCopyPaste()->trigger();
        QVERIFY(Module1::ClipEnabled());
        // A marker: if it is still there after the calculation, no bet text was written.
        Module1::setClipText(u"before"_s);
        QTest::mouseClick(opt(betType), Qt::LeftButton);
        QVERIFY(opt(betType)->isChecked());
        // Goes before the ticks, because an accepted size clears them, even the 18 that is already
        // set.
        typeInto(txtNum馬(), fieldSize);
        for (int c = 0; c < ticks.size(); ++c)
            tick(c + 1, ticks[c]);
        typeInto(txt金額(), amount);
        // Enter calculates without leaving the field, so the check made on leaving stays quiet
        // even for an amount such as abc.
        QTest::keyClick(txt金額(), Qt::Key_Return);

        QCOMPARE(lblAns()->text(), count);
        QCOMPARE(txt総額()->text(), total);
        QCOMPARE(QApplication::focusWidget(), txt金額());
        QCOMPARE(log.messages.size(), 0);
        mamekazoe::FrmClipBoard* clip = openFrmClipBoard();
        // Without a bet text the marker is kept and the bet text window is not opened either.
        if (!betTextBuilt) {
            QCOMPARE(Module1::ClipText(), u"before"_s);
            QVERIFY(!clip);
            return;
        }
        const QString expected = betText(ticks, amount);
        QCOMPARE(Module1::ClipText(), expected);
        QVERIFY(clip && clip->isVisible());
        QCOMPARE(clip->text(), mamekazoe::withLfLines(expected) + u"\n\n"_s + count + u"    "_s + total);
    }

    // The expected texts are written out here in full, which also holds the betText helper to a
    // known result. The calculation starts from the button instead of Enter.
    void workedExampleBetText()
    {
        mnuCopyPaste()->trigger();
        tick(1, {1, 2});
        tick(2, {1, 2, 3});
        QTest::mouseClick(cmdCalc(), Qt::LeftButton);
        mamekazoe::FrmClipBoard* clip = openFrmClipBoard();
        QVERIFY(clip);
        QCOMPARE(Module1::ClipText(), u"1着(1番目): 1番、2番、\r\n2着(2番目): 1番、2番、3番、\r\n各100円"_s);
        QCOMPARE(clip->text(), u"1着(1番目): 1番、2番、\n2着(2番目): 1番、2番、3番、\n各100円\n\n3点    300円"_s);
        QCOMPARE(QApplication::focusWidget(), cmdCalc());
    }

    // Each row types its text key by key; after key i, sizes[i] is the size
    // that key made the window accept, or 0 when the text was refused.
    void fieldSize_data()
    {
        QTest::addColumn<int>("betType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Numbers>("sizes");

        QTest::newRow("1 is refused") << 0 << u"1"_s << Numbers{0};
        // The 1 on the way to 12 is refused and changes nothing; the 2 completes a size that is
        // accepted.
        QTest::newRow("12 digit by digit") << 0 << u"12"_s << Numbers{0, 12};
        // Accepting 18 while the size is 18 already still clears the ticks.
        QTest::newRow("the same size again clears") << 0 << u"18"_s << Numbers{0, 18};
        QTest::newRow("19 is refused") << 0 << u"19"_s << Numbers{0, 0};
        QTest::newRow("-3 is refused") << 0 << u"-3"_s << Numbers{0, 0};
        // "2." reads as 2 as well. Halves go to the even neighbour: 2.5 to 2, while 17.5 in the
        // next row goes to 18.
        QTest::newRow("2.5 reads as 2") << 2 << u"2.5"_s << Numbers{2, 2, 2};
        QTest::newRow("17.5 reads as 18") << 2 << u"17.5"_s << Numbers{0, 17, 17, 18};
        // Refused although it would round to 18, so the upper limit applies to the number as
        // typed. The size stays at the 18 accepted two keys before.
        QTest::newRow("18.4 is refused") << 3 << u"18.4"_s << Numbers{0, 18, 18, 0};
        QTest::newRow("枠連 at 7") << 1 << u"7"_s << Numbers{7};
        // The field says 12 but there are 8 brackets, so the size in use is 8.
        QTest::newRow("枠連 caps 12 at 8") << 1 << u"12"_s << Numbers{0, 8};
    }
    void fieldSize()
    {
        QFETCH(int, betType);
        QFETCH(QString, text);
        QFETCH(Numbers, sizes);
        // One expected size for each key typed.
        QCOMPARE(sizes.size(), text.size());

        MessageLog log;
        QTest::mouseClick(opt(betType), Qt::LeftButton);
        // Read after the bet type is set, since 枠連 lowers it to 8 and the boxes above are hidden
        // and cannot be ticked.
        int size = w->num馬();
        // The first and the last box shown, so clearing is checked at both ends.
        const Numbers before{1, size};
        tick(1, before);
        tick(2, before);
        // The rows count on the first key replacing the old text: the row that types 7 expects 7
        // after one key, not a refused 187.
        QTest::mouseClick(txtNum馬(), Qt::LeftButton);
        bool cleared = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            typeText(txtNum馬(), text.mid(i, 1));
            // A refused key keeps the size accepted last. Once a size was accepted the ticks are
            // gone for good, so cleared is not set back.
            if (sizes[i] != 0) {
                size = sizes[i];
                cleared = true;
            }
            // Names the text so far in a failure, as one row passes through several states.
            const QByteArray at = "after " + text.left(i + 1).toUtf8();
            QVERIFY2(w->num馬() == size, at.constData());
            for (int c = 1; c <= 3; ++c)
                QVERIFY2(shown(c) == upTo(size), at.constData());
            QVERIFY2(ticked(1) == (cleared ? Numbers() : before), at.constData());
            QVERIFY2(ticked(2) == (cleared ? Numbers() : before), at.constData());
        }
        // Typing shows no message; leaving the field may.
        QCOMPARE(log.messages.size(), 0);
    }

    void betTypeSwitch_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("fieldSize");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("titles"); // of the columns shown
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("cleared");

        // 12 boxes become 8, while the field may go on saying 12.
        QTest::newRow("12 then 枠連") << 0 << u"12"_s << 1 << QStringList{u"1枠目"_s, u"2枠目"_s} << 8 << true;
        // The way back shows 12 boxes again, so the size comes from the field's text and not from
        // the 8 in use under 枠連.
        QTest::newRow("枠連 at 12 back to 馬単") << 1 << u"12"_s << 2 << QStringList{u"1着"_s, u"2着"_s} << 12 << true;
        QTest::newRow("枠連 at 5 to 馬連・ワイド") << 1 << u"5"_s << 0 << QStringList{u"1頭目"_s, u"2頭目"_s} << 5 << true;
        QTest::newRow("馬単 to 3連複") << 2 << u"18"_s << 3 << QStringList{u"1頭目"_s, u"2頭目"_s, u"3頭目"_s} << 18
                                     << true;
        QTest::newRow("3連複 to 3連単") << 3 << u"10"_s << 4 << QStringList{u"1着"_s, u"2着"_s, u"3着"_s} << 10 << true;
        QTest::newRow("3連単 to 馬連・ワイド") << 4 << u"18"_s << 0 << QStringList{u"1頭目"_s, u"2頭目"_s} << 18 << true;
        // Choosing the type already chosen is no switch: ticks and select-all boxes stay.
        QTest::newRow("click on the selected 馬単") << 2 << u"12"_s << 2 << QStringList{u"1着"_s, u"2着"_s} << 12
                                                << false;
        QTest::newRow("click on the selected 3連単") << 4 << u"6"_s << 4 << QStringList{u"1着"_s, u"2着"_s, u"3着"_s}
                                                 << 6 << false;
    }
    void betTypeSwitch()
    {
        QFETCH(int, from);
        QFETCH(QString, fieldSize);
        QFETCH(int, to);
        QFETCH(QStringList, titles);
        QFETCH(int, boxes);
        QFETCH(bool, cleared);

        mnuCopyPaste()->trigger();
        QTest::mouseClick(opt(from), Qt::LeftButton);
        typeInto(txtNum馬(), fieldSize);
        // Bet types 3 and 4 take three horses, the others two.
        const int columnsBefore = from >= 3 ? 3 : 2;
        // Each column gets its own number as its tick, so a mix-up of columns would show.
        for (int c = 1; c <= columnsBefore; ++c)
            tick(c, {c});
        // Adds a ticked select-all box, which a switch has to clear along with the number boxes.
        click(selectAll(1));

        QTest::mouseClick(opt(to), Qt::LeftButton);
        QVERIFY(opt(to)->isChecked());
        QCOMPARE(w->num馬(), boxes);
        // The rows list a title for each column shown, so three titles stand for a visible third
        // column.
        const bool third = titles.size() == 3;
        QCOMPARE(fra馬(2)->isVisible(), third);
        QCOMPARE(selectAll(3)->isVisible(), third);
        for (int c = 0; c < titles.size(); ++c)
            QCOMPARE(fra馬(c)->title(), titles[c]);
        // Column 3 follows the size even while its frame is hidden, ready for a later switch to a
        // type that shows it.
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(shown(c), upTo(boxes));
        if (cleared) {
            for (int c = 1; c <= 3; ++c) {
                QCOMPARE(ticked(c), Numbers());
                QVERIFY(!selectAll(c)->isChecked());
            }
        } else {
            // Select-all had filled column 1 on top of its single tick.
            QCOMPARE(ticked(1), upTo(boxes));
            QVERIFY(selectAll(1)->isChecked());
            for (int c = 2; c <= columnsBefore; ++c)
                QCOMPARE(ticked(c), Numbers{c});
        }

        // The next bet text has a number line per column shown.
        QList<Numbers> ticks;
        // After a switch the columns are empty and are ticked anew; without one the ticks that
        // stayed are read back and used.
        for (int c = 1; c <= titles.size(); ++c) {
            if (cleared)
                tick(c, {c});
            ticks << ticked(c);
        }
        QTest::mouseClick(cmdCalc(), Qt::LeftButton);
        // The amount was not touched, so it is the 100 of the design state.
        QCOMPARE(Module1::ClipText(), betText(ticks, u"100"_s));
    }

    // Switching to 枠連 with a field size the window refuses: 枠番 shows
    // brackets by the text, Num馬 and the ticks stay.
    void bracketBoxesFromRefusedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("brackets");
        QTest::addColumn<int>("num馬");

        // None of the keys makes a size, so Num馬 keeps its 18 while the boxes go to 8.
        QTest::newRow("no number shows all 8") << u"abc"_s << 8 << 18;
        QTest::newRow("0.4 rounds below 1, all 8") << u"0.4"_s << 8 << 18;
        QTest::newRow("-3 is below 1, all 8") << u"-3"_s << 8 << 18;
        // The boxes follow the text, 1, though the window refused it as a field size and keeps 18.
        QTest::newRow("1 shows one bracket") << u"1"_s << 1 << 18;
        QTest::newRow("0.6 rounds to one bracket") << u"0.6"_s << 1 << 18;
        // "2" was accepted on the way, and cleared the ticks.
        QTest::newRow("20 above 7 shows 8") << u"20"_s << 8 << 2;
    }
    void bracketBoxesFromRefusedText()
    {
        QFETCH(QString, text);
        QFETCH(int, brackets);
        QFETCH(int, num馬);

        MessageLog log;
        tick(1, {1, 2});
        typeInto(txtNum馬(), text);
        QCOMPARE(w->num馬(), num馬);
        // Read after the typing, as the row with 20 has lost its ticks by now; the switch must
        // leave whatever is there.
        const Numbers ticks = ticked(1);
        // Leaving the field reports the text. The recorded message returns
        // at once, so the click that moved the focus still reaches 枠連.
        QTest::mouseClick(opt(1), Qt::LeftButton);
        QVERIFY(opt(1)->isChecked());
        QCOMPARE(log.messages.size(), 1);

        QCOMPARE(fra馬(0)->title(), u"1枠目"_s);
        QCOMPARE(w->num馬(), num馬);
        // The boxes go by the brackets of the text, not by Num馬, in all three columns.
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(shown(c), upTo(brackets));
        QCOMPARE(ticked(1), ticks);
    }

    // A bracket text that leaves Num馬 below the boxes shown: neither the
    // count, the bet text nor select-all looks above Num馬.
    void boxesAboveNumUmaAreLeftAlone()
    {
        // Records the message that comes when the click on 枠連 leaves the field with the refused
        // 20.
        MessageLog log;
        mnuCopyPaste()->trigger();
        typeInto(txtNum馬(), u"20"_s);
        // The 2 was accepted as the first key, and the 20 that followed was refused.
        QCOMPARE(w->num馬(), 2);
        QTest::mouseClick(opt(1), Qt::LeftButton);
        QCOMPARE(shown(2), upTo(8));
        // One box up to Num馬 and one above it in each column.
        tick(1, {1, 5});
        tick(2, {2, 6});
        QTest::keyClick(txtNum馬(), Qt::Key_Return);
        // 1-2 alone counts. Had 5 and 6 been looked at, there would be four bets: 1-2, 1-6, 2-5
        // and 5-6.
        QCOMPARE(lblAns()->text(), u"1点"_s);
        QCOMPARE(Module1::ClipText(), betText({{1}, {2}}, u"100"_s));

        click(selectAll(2));
        // Select-all adds 1 and 2; the 6 is the tick set by hand.
        QCOMPARE(ticked(2), (Numbers{1, 2, 6}));
        click(selectAll(2));
        // Turning it off clears up to Num馬 again, so the 6 is left.
        QCOMPARE(ticked(2), Numbers{6});
        QCOMPARE(ticked(1), (Numbers{1, 5}));
    }

    void bracketWithoutFieldSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not a number") << u"abc"_s;
        QTest::newRow("empty") << QString();
        // Just past the signed 16-bit range, -32,768 to 32,767; the next row does the same below
        // it.
        QTest::newRow("beyond 16 bits") << u"40000"_s;
        QTest::newRow("below 16 bits") << u"-40000"_s;
    }
    void bracketWithoutFieldSize()
    {
        QFETCH(QString, text);
        // The switch is on, so a missing bet text is due to the field size and not to the switch.
        mnuCopyPaste()->trigger();
        Module1::setClipText(u"before"_s);
        QTest::mouseClick(opt(1), Qt::LeftButton);
        tick(1, {1});
        tick(2, {2});
        typeInto(txtNum馬(), text);
        QTest::keyClick(txtNum馬(), Qt::Key_Return);
        // Unlike a wrong amount, a field size that cannot be read leaves no count either: 枠連 needs
        // it to know which brackets hold two horses.
        QCOMPARE(lblAns()->text(), u"エラー"_s);
        QCOMPARE(txt総額()->text(), u"頭数を確認"_s);
        QCOMPARE(Module1::ClipText(), u"before"_s);
        QVERIFY(!openFrmClipBoard());
    }

    void selectAllTicksUpToNumUma_data()
    {
        QTest::addColumn<int>("betType");
        QTest::addColumn<QString>("fieldSize");
        QTest::addColumn<int>("column");

        QTest::newRow("column 2 at 5") << 0 << u"5"_s << 2;
        QTest::newRow("column 1 at 18") << 2 << u"18"_s << 1;
        QTest::newRow("column 3 at 7") << 4 << u"7"_s << 3;
        // 枠連 caps the size at 8, so select-all ticks 8 boxes and not 12.
        QTest::newRow("枠連 column 1 at 8 of 12") << 1 << u"12"_s << 1;
    }
    void selectAllTicksUpToNumUma()
    {
        QFETCH(int, betType);
        QFETCH(QString, fieldSize);
        QFETCH(int, column);

        QTest::mouseClick(opt(betType), Qt::LeftButton);
        typeInto(txtNum馬(), fieldSize);
        const int n = w->num馬();
        click(selectAll(column));
        QVERIFY(selectAll(column)->isChecked());
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(ticked(c), c == column ? upTo(n) : Numbers());
        click(selectAll(column));
        QVERIFY(!selectAll(column)->isChecked());
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(ticked(c), Numbers());
    }

    void switchOffLeavesBetText()
    {
        Module1::setClipText(u"old"_s);
        // 1-3 and 2-3 are the two bets expected below.
        tick(1, {1, 2});
        tick(2, {3});
        QTest::mouseClick(cmdCalc(), Qt::LeftButton);
        QCOMPARE(lblAns()->text(), u"2点"_s);
        QCOMPARE(txt総額()->text(), u"200円"_s);
        // With the switch off the calculation still fills both labels but leaves the bet text
        // alone and opens no window.
        QCOMPARE(Module1::ClipText(), u"old"_s);
        QVERIFY(!openFrmClipBoard());

        // A window filled while the switch was on keeps its text.
        mnuCopyPaste()->trigger();
        QTest::mouseClick(cmdCalc(), Qt::LeftButton);
        mamekazoe::FrmClipBoard* clip = openFrmClipBoard();
        QVERIFY(clip);
        const QString filled = clip->text();
        mnuCopyPaste()->trigger();
        QVERIFY(!Module1::ClipEnabled());
        // Adds 4 beside the 3 ticked before, so 1-3, 1-4, 2-3 and 2-4 make four bets.
        tick(2, {4});
        QTest::mouseClick(cmdCalc(), Qt::LeftButton);
        QCOMPARE(lblAns()->text(), u"4点"_s);
        QCOMPARE(clip->text(), filled);
        // Still the text of the calculation before, without the 4.
        QCOMPARE(Module1::ClipText(), betText({{1, 2}, {3}}, u"100"_s));
    }

    // The two fields answer a wrong text differently: a bad field size pulls the focus back, a bad
    // amount reports and lets the focus go on.
    void leaveCheck_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<QString>("focusAfter");

        const QString size = u"頭数に誤りがあります"_s;
        const QString amount = u"金額に誤りがあります。\r\n100～99000円の範囲でお願いします。"_s;
        QTest::newRow("field size 1, focus back") << u"TxtNum馬"_s << u"1"_s << size << u"TxtNum馬"_s;
        QTest::newRow("field size empty, focus back") << u"TxtNum馬"_s << QString() << size << u"TxtNum馬"_s;
        QTest::newRow("field size 19, focus back") << u"TxtNum馬"_s << u"19"_s << size << u"TxtNum馬"_s;
        // 2 is the smallest size accepted, so Tab moves on to the amount.
        QTest::newRow("field size 2 passes") << u"TxtNum馬"_s << u"2"_s << QString() << u"Txt金額"_s;
        QTest::newRow("amount 50, focus goes on") << u"Txt金額"_s << u"50"_s << amount << u"Chk馬1(1)"_s;
        // One above the upper limit; the row after it shows that 99000 itself still passes.
        QTest::newRow("amount 99001, focus goes on") << u"Txt金額"_s << u"99001"_s << amount << u"Chk馬1(1)"_s;
        QTest::newRow("amount 99000 passes") << u"Txt金額"_s << u"99000"_s << QString() << u"Chk馬1(1)"_s;
    }
    void leaveCheck()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, focusAfter);

        MessageLog log;
        auto* edit = child<QLineEdit>(w, field);
        typeInto(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        if (message.isEmpty()) {
            QCOMPARE(log.messages.size(), 0);
        } else {
            QCOMPARE(log.messages.size(), 1);
            QCOMPARE(log.messages[0].title, u"エラー"_s);
            QCOMPARE(log.messages[0].text, message);
        }
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, focusAfter));
        // The wrong text is left as typed, never corrected.
        QCOMPARE(edit->text(), text);
        // Where the focus comes back the whole text is selected, so the next key replaces it.
        if (focusAfter == field)
            QCOMPARE(edit->selectedText(), text);
    }

    // Enter calculates with the texts as they stand, refused ones included,
    // and leaves the focus in the field.
    void enterCalculatesInPlace_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("total");

        // The column holds plain int, so the flags are converted here and turned back in the test.
        const int none = Qt::NoModifier;
        // 1 is refused, so the size stays 18 and the ticks stay too: 3 bets as before.
        QTest::newRow("field size 1, Return") << u"TxtNum馬"_s << u"1"_s << int(Qt::Key_Return) << none << u"3点"_s
                                              << u"300円"_s;
        // Typing 18 again is accepted and clears the ticks made before it, so nothing is left to
        // count.
        QTest::newRow("field size retyped clears ticks, keypad Enter")
            << u"TxtNum馬"_s << u"18"_s << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << u"0点"_s << u"000円"_s;
        // 50 is below the range that the leave check asks for, yet Enter calculates with it: 3 x
        // 50 = 150.
        QTest::newRow("amount 50, Return") << u"Txt金額"_s << u"50"_s << int(Qt::Key_Return) << none << u"3点"_s
                                           << u"150円"_s;
        QTest::newRow("amount 200, Shift+Return")
            << u"Txt金額"_s << u"200"_s << int(Qt::Key_Return) << int(Qt::ShiftModifier) << u"3点"_s << u"600円"_s;
    }
    void enterCalculatesInPlace()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, count);
        QFETCH(QString, total);

        MessageLog log;
        // Ticked before the typing, the reverse of calculates, so that a retyped field size can
        // clear them.
        tick(1, {1, 2});
        tick(2, {1, 2, 3});
        auto* edit = child<QLineEdit>(w, field);
        typeInto(edit, text);
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(lblAns()->text(), count);
        QCOMPARE(txt総額()->text(), total);
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(log.messages.size(), 0);
    }

    void tabOrder_data()
    {
        QTest::addColumn<int>("betType");
        QTest::addColumn<QString>("fieldSize");
        QTest::addColumn<int>("columns");

        QTest::newRow("馬連・ワイド of 18") << 0 << u"18"_s << 2;
        // Tab must not stop at the hidden boxes 6 to 18.
        QTest::newRow("馬単 of 5 skips hidden boxes") << 2 << u"5"_s << 2;
        QTest::newRow("枠連 of 12 shows 8") << 1 << u"12"_s << 2;
        QTest::newRow("3連単 of 3 with the third column") << 4 << u"3"_s << 3;
    }
    void tabOrder()
    {
        QFETCH(int, betType);
        QFETCH(QString, fieldSize);
        QFETCH(int, columns);

        QTest::mouseClick(opt(betType), Qt::LeftButton);
        typeInto(txtNum馬(), fieldSize);
        // Asked of the window, as 枠連 at 12 has 8 boxes to stop at.
        const int n = w->num馬();
        // The bet types are a single stop, the chosen one.
        QList<QWidget*> expected{opt(betType), txtNum馬(), txt金額()};
        for (int c = 1; c <= columns; ++c) {
            for (int k = 1; k <= n; ++k)
                expected << box(c, k);
            // The select-all box comes after the numbers of its column.
            expected << selectAll(c);
        }
        expected << cmdCalc();

        opt(betType)->setFocus(Qt::TabFocusReason);
        QList<QWidget*> seen{QApplication::focusWidget()};
        // The key goes to whatever has the focus, so a wrong stop is recorded and the loop still
        // ends after the expected number of stops.
        while (seen.size() < expected.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget();
        }
        QCOMPARE(seen, expected);
    }

    void arrowsMoveWithinColumn_data()
    {
        QTest::addColumn<QString>("fieldSize");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");

        QTest::newRow("Down to the next box") << u"18"_s << 3 << int(Qt::Key_Down) << 4;
        QTest::newRow("Up to the box above") << u"18"_s << 3 << int(Qt::Key_Up) << 2;
        QTest::newRow("Up at box 1 stays") << u"18"_s << 1 << int(Qt::Key_Up) << 1;
        QTest::newRow("Down at box 18 stays") << u"18"_s << 18 << int(Qt::Key_Down) << 18;
        // Box 6 exists but is hidden at size 5, so the focus must not go there.
        QTest::newRow("Down at the last shown box stays") << u"5"_s << 5 << int(Qt::Key_Down) << 5;
    }
    void arrowsMoveWithinColumn()
    {
        QFETCH(QString, fieldSize);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);

        typeInto(txtNum馬(), fieldSize);
        box(2, from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box(2, from), Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), box(2, to));
        // Moving with the arrows ticks nothing.
        QCOMPARE(ticked(2), Numbers());
    }

    void keyboardOnlyFormation()
    {
        mnuCopyPaste()->trigger();
        // Sends the key to the control that has the focus, as a keyboard would; a focus gone
        // astray makes a later check fail.
        const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        // From the bet type: 馬単 below, then the field size 6.
        press(Qt::Key_Down);
        QVERIFY(opt(2)->isChecked());
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), txtNum馬());
        // Tab brought the focus here, and the 6 has to replace the old 18 for the next check to
        // hold.
        typeText(txtNum馬(), u"6"_s);
        QCOMPARE(w->num馬(), 6);
        // The first Tab stops at the amount, the second at the first box of column 1.
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        // Column 1: boxes 1 and 2.
        QCOMPARE(QApplication::focusWidget(), box(1, 1));
        press(Qt::Key_Space);
        press(Qt::Key_Down);
        press(Qt::Key_Space);
        // On to column 2 past boxes 3..6 and the select-all box.
        for (int i = 0; i < 6; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box(2, 1));
        press(Qt::Key_Space);
        // Goes past 2 to tick 3, then back up to tick 2, so both arrows are used between ticks.
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Space);
        press(Qt::Key_Up);
        press(Qt::Key_Space);
        QCOMPARE(ticked(1), (Numbers{1, 2}));
        QCOMPARE(ticked(2), (Numbers{1, 2, 3}));
        // Past boxes 3..6 and the select-all box to 計算！.
        for (int i = 0; i < 6; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), cmdCalc());
        press(Qt::Key_Return);
        // 馬単 counts order: 1-2, 1-3, 2-1 and 2-3.
        QCOMPARE(lblAns()->text(), u"4点"_s);
        QCOMPARE(txt総額()->text(), u"400円"_s);
        QCOMPARE(Module1::ClipText(), betText({{1, 2}, {1, 2, 3}}, u"100"_s));
        QCOMPARE(QApplication::focusWidget(), cmdCalc());

        // Space on a select-all box ticks its column.
        QTest::keyClick(cmdCalc(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), selectAll(2));
        press(Qt::Key_Space);
        QCOMPARE(ticked(2), upTo(6));

        // Enter on a box or a select-all box calculates without leaving it.
        press(Qt::Key_Return);
        // Horses 1 and 2 each go with five others out of six: 2 x 5 = 10.
        QCOMPARE(lblAns()->text(), u"10点"_s);
        QCOMPARE(QApplication::focusWidget(), selectAll(2));
        QTest::keyClick(selectAll(2), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), box(2, 6));
        // Box 6 was ticked by select-all, so Space turns it off.
        press(Qt::Key_Space);
        QTest::keyClick(box(2, 6), Qt::Key_Enter, Qt::KeypadModifier);
        // Column 2 now holds 1 to 5, so 2 x 4 = 8.
        QCOMPARE(lblAns()->text(), u"8点"_s);
        QCOMPARE(QApplication::focusWidget(), box(2, 6));
    }
};

QTEST_MAIN(TstFrmFormation)
#include "tst_frmformation.moc"
