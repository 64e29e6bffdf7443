// Start-up and the end of the run.
#include "uitest.h"

#include "ui/frmclipboard.h"
#include "ui/frmmain.h"
#include "ui/windows.h"

#include <QAction>

using namespace Qt::Literals::StringLiterals;
namespace Windows = mamekazoe::Windows;

class TstWindows : public QObject {
    Q_OBJECT

    static QStringList visibleWindows()
    {
        QStringList names;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                names << w->objectName();
        return names;
    }

private slots:
    void init() { beginUiTest(); }
    void cleanup() { endUiTest(); }

    void startUpShowsTheBoxWindowAlone()
    {
        Module1::ClipEnabled = true;
        Module1::ClipText = u"left over"_s;
        Windows::startUp();
        QCOMPARE(visibleWindows(), QStringList{u"FrmMain"_s});
        QVERIFY(!Module1::ClipEnabled);
        QVERIFY(Module1::ClipText.isEmpty());
        mamekazoe::FrmMain* w = Windows::openFrmMain();
        QVERIFY(w);
        QVERIFY(!child<QAction>(w, u"MnuCopyPaste"_s)->isChecked());
        QCOMPARE(w->geometry().topLeft(), QPoint(mamekazoe::twips(1890), mamekazoe::twips(2025)));
        QCOMPARE(w->windowTitle(), u"ボックス"_s);
        QVERIFY(!w->windowIcon().isNull());
        QCOMPARE(Windows::frmMain(), w);
    }

    void betTextWindowOutlivesTheCalculator()
    {
        Windows::startUp();
        mamekazoe::FrmMain* w = Windows::openFrmMain();
        child<QAction>(w, u"MnuCopyPaste"_s)->trigger();
        QTest::mouseClick(child<QWidget>(w, u"CmdCalc"_s), Qt::LeftButton);
        mamekazoe::FrmClipBoard* clip = Windows::openFrmClipBoard();
        QVERIFY(clip && clip->isVisible());

        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Windows::openFrmMain());
        QCOMPARE(visibleWindows(), QStringList{u"FrmClipBoard"_s});

        // Closing it leaves no window: the run ends.
        clip->close();
        QCOMPARE(visibleWindows(), QStringList());
    }
};

QTEST_MAIN(TstWindows)
#include "tst_windows.moc"
