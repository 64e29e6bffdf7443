// Start-up, the switches between the calculators, and the end of the run.
#include "uitest.h"

#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/frmmulti.h"
#include "ui/windows.h"

#include <QAction>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;
using mamekazoe::Calculator;
namespace Windows = mamekazoe::Windows;

Q_DECLARE_METATYPE(mamekazoe::Calculator)

namespace {
QStringList visibleWindows()
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            names << w->objectName();
    names.sort();
    return names;
}

QWidget* load(Calculator kind)
{
    switch (kind) {
    case Calculator::Box: return Windows::frmMain();
    case Calculator::Multi: return Windows::frmMulti();
    case Calculator::Formation: return Windows::frmFormation();
    }
    return nullptr;
}

QWidget* open(Calculator kind)
{
    switch (kind) {
    case Calculator::Box: return Windows::openFrmMain();
    case Calculator::Multi: return Windows::openFrmMulti();
    case Calculator::Formation: return Windows::openFrmFormation();
    }
    return nullptr;
}

struct Design {
    QString window;
    QString field;      // a field whose design text shows a fresh window
    QString fieldText;
};

Design design(Calculator kind)
{
    switch (kind) {
    case Calculator::Box: return {u"FrmMain"_s, u"TxtLeft"_s, u"6"_s};
    case Calculator::Multi: return {u"FrmMulti"_s, u"TxtNum馬"_s, u"17"_s};
    case Calculator::Formation: return {u"FrmFormation"_s, u"TxtNum馬"_s, u"18"_s};
    }
    return {};
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class TstWindows : public QObject {
    Q_OBJECT

private slots:
    void init() { beginUiTest(); }
    void cleanup() { endUiTest(); }

    void startUpShowsTheBoxWindowAlone()
    {
        Module1::setClipEnabled(true);
        Module1::setClipText(u"left over"_s);
        Windows::startUp();
        QCOMPARE(visibleWindows(), QStringList{u"FrmMain"_s});
        QVERIFY(!Module1::ClipEnabled());
        QVERIFY(Module1::ClipText().isEmpty());
        mamekazoe::FrmMain* w = Windows::openFrmMain();
        QVERIFY(w);
        QVERIFY(!child<QAction>(w, u"MnuCopyPaste"_s)->isChecked());
        QCOMPARE(w->geometry().topLeft(), QPoint(mamekazoe::twips(1890), mamekazoe::twips(2025)));
        QCOMPARE(w->windowTitle(), u"ボックス"_s);
        QVERIFY(!w->windowIcon().isNull());
        QCOMPARE(Windows::frmMain(), w);
        QVERIFY(!Windows::openFrmMulti());
        QVERIFY(!Windows::openFrmFormation());
    }

    void switches_data()
    {
        QTest::addColumn<Calculator>("from");
        QTest::addColumn<QString>("item");
        QTest::addColumn<Calculator>("to");
        QTest::newRow("box → formation") << Calculator::Box << u"MnuFormation"_s << Calculator::Formation;
        QTest::newRow("box → multi") << Calculator::Box << u"MnuMulti"_s << Calculator::Multi;
        QTest::newRow("multi → box") << Calculator::Multi << u"MnuBox"_s << Calculator::Box;
        QTest::newRow("multi → formation") << Calculator::Multi << u"MnuFormation"_s << Calculator::Formation;
        QTest::newRow("formation → box") << Calculator::Formation << u"MnuBox"_s << Calculator::Box;
        QTest::newRow("formation → multi") << Calculator::Formation << u"MnuMulti"_s << Calculator::Multi;
    }
    void switches()
    {
        QFETCH(Calculator, from);
        QFETCH(QString, item);
        QFETCH(Calculator, to);

        QWidget* current = load(from);
        current->show();
        QVERIFY(QTest::qWaitForWindowExposed(current));
        // Where the user has moved it, not its design place.
        current->move(217, 143);
        QTRY_COMPARE(current->frameGeometry().topLeft(), QPoint(217, 143));
        const QSize targetSize = [to] {
            QWidget* probe = load(to);
            const QSize size = probe->size();
            delete probe;
            return size;
        }();

        child<QAction>(current, u"MnuCopyPaste"_s)->trigger();
        QVERIFY(Module1::ClipEnabled());
        Module1::setClipText(u"前の買い目"_s);
        mamekazoe::FrmClipBoard* clip = Windows::frmClipBoard();
        clip->DispMessage(u"3点"_s, u"300円"_s);
        clip->showWithoutFocus();
        const QString clipText = clip->text();

        child<QAction>(current, item)->trigger();
        settle();

        QVERIFY(!open(from));
        QWidget* target = open(to);
        QVERIFY(target);
        QCOMPARE(target->objectName(), design(to).window);
        QVERIFY(target->isVisible());
        QCOMPARE(target->frameGeometry().topLeft(), QPoint(217, 143));
        QCOMPARE(target->size(), targetSize);
        QCOMPARE(child<QLineEdit>(target, design(to).field)->text(), design(to).fieldText);
        QVERIFY(child<QAction>(target, u"MnuCopyPaste"_s)->isChecked());
        QVERIFY(Module1::ClipEnabled());
        QCOMPARE(Module1::ClipText(), u"前の買い目"_s);
        QCOMPARE(Windows::openFrmClipBoard(), clip);
        QVERIFY(clip->isVisible());
        QCOMPARE(clip->text(), clipText);
        QCOMPARE(visibleWindows(), QStringList({u"FrmClipBoard"_s, design(to).window}));
    }

    void aCalculatorComesBackFresh_data()
    {
        QTest::addColumn<Calculator>("via");
        QTest::newRow("through multi") << Calculator::Multi;
        QTest::newRow("through formation") << Calculator::Formation;
    }
    void aCalculatorComesBackFresh()
    {
        QFETCH(Calculator, via);
        mamekazoe::FrmMain* box = Windows::frmMain();
        box->show();
        QVERIFY(QTest::qWaitForWindowActive(box));
        auto* left = child<QLineEdit>(box, u"TxtLeft"_s);
        QTest::mouseClick(left, Qt::LeftButton);
        QTest::keyClick(left, Qt::Key_9);
        QCOMPARE(left->text(), u"9"_s);

        Windows::switchCalculator(box, via);
        settle();
        QWidget* middle = open(via);
        QVERIFY(middle);
        Windows::switchCalculator(middle, Calculator::Box);
        settle();

        box = Windows::openFrmMain();
        QVERIFY(box);
        QCOMPARE(child<QLineEdit>(box, u"TxtLeft"_s)->text(), u"6"_s);
        QVERIFY(!child<QAction>(box, u"MnuCopyPaste"_s)->isChecked());
        QCOMPARE(visibleWindows(), QStringList{u"FrmMain"_s});
    }

    void versionItemShowsTheAboutWindowModal_data()
    {
        QTest::addColumn<Calculator>("kind");
        QTest::addColumn<QString>("item");
        QTest::newRow("box") << Calculator::Box << u"MenuVersion"_s;
        QTest::newRow("multi") << Calculator::Multi << u"MnuVersion"_s;
        QTest::newRow("formation") << Calculator::Formation << u"MnuVersion"_s;
    }
    void versionItemShowsTheAboutWindowModal()
    {
        QFETCH(Calculator, kind);
        QFETCH(QString, item);
        QWidget* w = load(kind);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const QString field = design(kind).field;
        child<QLineEdit>(w, field)->setText(u"7"_s);

        QString seen;
        bool modal = false;
        closeNextModal([&](QWidget* about) {
            seen = about->objectName();
            modal = about->isModal();
        });
        child<QAction>(w, item)->trigger();
        QCOMPARE(seen, u"FrmVersion"_s);
        QVERIFY(modal);
        settle();
        // The calculator goes on as it was.
        QCOMPARE(open(kind), w);
        QCOMPARE(child<QLineEdit>(w, field)->text(), u"7"_s);
    }

    void betTextWindowOutlivesTheCalculator_data()
    {
        QTest::addColumn<Calculator>("kind");
        QTest::newRow("box") << Calculator::Box;
        QTest::newRow("multi") << Calculator::Multi;
        QTest::newRow("formation") << Calculator::Formation;
    }
    void betTextWindowOutlivesTheCalculator()
    {
        QFETCH(Calculator, kind);
        QWidget* w = load(kind);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        child<QAction>(w, u"MnuCopyPaste"_s)->trigger();
        QTest::mouseClick(child<QWidget>(w, u"CmdCalc"_s), Qt::LeftButton);
        mamekazoe::FrmClipBoard* clip = Windows::openFrmClipBoard();
        QVERIFY(clip && clip->isVisible());

        w->close();
        settle();
        QVERIFY(!open(kind));
        QCOMPARE(visibleWindows(), QStringList{u"FrmClipBoard"_s});

        // Closing it leaves no window: the run ends.
        clip->close();
        QCOMPARE(visibleWindows(), QStringList());
    }
};

QTEST_MAIN(TstWindows)
#include "tst_windows.moc"
