// The bet text switch is one value with a change signal: every calculator's
// MnuCopyPaste starts from it and follows each change of it, and a click on
// any of them changes it.
#include "uitest.h"

#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/frmmulti.h"
#include "ui/windows.h"

#include <QAction>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;
namespace Windows = mamekazoe::Windows;

class TstModule1 : public QObject {
    Q_OBJECT

private slots:
    void init() { beginUiTest(); }
    void cleanup() { endUiTest(); }

    void everyCheckMarkFollowsTheSwitch_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("clicked"); // the calculator whose item is clicked
        for (bool on : {false, true}) {
            const char* state = on ? "on" : "off";
            QTest::addRow("%s, click in the box window", state) << on << 0;
            QTest::addRow("%s, click in the multi window", state) << on << 1;
            QTest::addRow("%s, click in the formation window", state) << on << 2;
        }
    }
    void everyCheckMarkFollowsTheSwitch()
    {
        QFETCH(bool, on);
        QFETCH(int, clicked);
        Module1::setClipEnabled(on);
        const std::array<QWidget*, 3> windows = {Windows::frmMain(), Windows::frmMulti(), Windows::frmFormation()};
        std::array<QAction*, 3> items{};
        for (int i = 0; i < 3; ++i) {
            items[i] = child<QAction>(windows[i], u"MnuCopyPaste"_s);
            QVERIFY(items[i]);
            QVERIFY(items[i]->isCheckable());
            QCOMPARE(items[i]->isChecked(), on);
        }
        QSignalSpy changes(Module1::instance(), &Module1::ClipEnabledChanged);

        items[clicked]->trigger();
        QCOMPARE(Module1::ClipEnabled(), !on);
        for (QAction* item : items)
            QCOMPARE(item->isChecked(), !on);

        // A change from code moves every mark too; setting the value it has
        // already is no change.
        Module1::setClipEnabled(on);
        Module1::setClipEnabled(on);
        for (QAction* item : items)
            QCOMPARE(item->isChecked(), on);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes[0].at(0).toBool(), !on);
        QCOMPARE(changes[1].at(0).toBool(), on);
    }

    void aClosedCalculatorNoLongerFollows()
    {
        QPointer<QWidget> box = Windows::frmMain();
        box->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(box.isNull());
        // The connection went with the window: no call into a deleted item.
        Module1::setClipEnabled(true);
        QCOMPARE(child<QAction>(Windows::frmMain(), u"MnuCopyPaste"_s)->isChecked(), true);
    }
};

QTEST_MAIN(TstModule1)
#include "tst_module1.moc"
