// The About window: its design, the mail label, and its modal showing from
// the calculator's version item.
#include "uitest.h"

#include "ui/frmmain.h"
#include "ui/frmversion.h"
#include "ui/windows.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;
using mamekazoe::FrmVersion;
namespace Windows = mamekazoe::Windows;

class TstFrmVersion : public QObject {
    Q_OBJECT

private:
    QStringList opened;

private slots:
    void init()
    {
        beginUiTest();
        opened.clear();
        FrmVersion::setOpenUriHandler([this](const QString& uri) { opened.append(uri); });
    }
    void cleanup()
    {
        FrmVersion::setOpenUriHandler({});
        endUiTest();
    }

    void design()
    {
        FrmVersion w;
        QCOMPARE(w.windowTitle(), u"バージョン情報"_s);
        QCOMPARE(child<QLabel>(&w, u"Label1"_s)->text(), u"まめかぞえ Ver1.2"_s);
        QCOMPARE(child<QLabel>(&w, u"Label2"_s)->text(), u"著作・製作"_s);
        QVERIFY(!child<QLabel>(&w, u"Label3"_s)->text().isEmpty());
        QCOMPARE(child<QGroupBox>(&w, u"FraInfo"_s)->title(), u"製作者の情報"_s);
        QCOMPARE(child<QLabel>(&w, u"Label5"_s)->text(), u"Eメール："_s);
        QCOMPARE(child<QLabel>(&w, u"Label4"_s)->text(), u"バグ等ありましたら上記メアドまで報告してください。"_s);

        QLabel* mail = child<QLabel>(&w, u"LblMail"_s);
        QCOMPARE(mail->parentWidget()->objectName(), u"FraInfo"_s);
        QVERIFY(mail->text().contains(u'@'));
        QCOMPARE(mail->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(mail->font().underline());
        QCOMPARE(mail->cursor().shape(), Qt::UpArrowCursor);
        QVERIFY(child<QLabel>(&w, u"Label3"_s)->font().bold());
    }

    void mailClickOpensMailtoOncePerClick()
    {
        FrmVersion w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLabel* mail = child<QLabel>(&w, u"LblMail"_s);
        QTest::mouseClick(mail, Qt::LeftButton);
        QCOMPARE(opened, QStringList{u"mailto:"_s + mail->text()});
        QTest::mouseClick(mail, Qt::LeftButton);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[1], u"mailto:"_s + mail->text());
        // A double-click arrives as a click, then a double-click event and
        // its release: one open, not two.
        QTest::mouseClick(mail, Qt::LeftButton);
        QTest::mouseDClick(mail, Qt::LeftButton);
        QTest::mouseRelease(mail, Qt::LeftButton);
        QCOMPARE(opened.size(), 3);
        // A press that ends outside the label is no click.
        QTest::mousePress(mail, Qt::LeftButton);
        QTest::mouseRelease(mail, Qt::LeftButton, {}, QPoint(mail->width() + 20, 3));
        QCOMPARE(opened.size(), 3);
        // The window stays open whatever the desktop did with it.
        QVERIFY(w.isVisible());
    }

    void shownModalFromTheCalculator()
    {
        QWidget* calc = Windows::frmMain();
        calc->show();
        QVERIFY(QTest::qWaitForWindowActive(calc));
        auto* amount = child<QLineEdit>(calc, u"Txt金額"_s);
        amount->setText(u"300"_s);

        QPointer<QWidget> seen;
        bool modal = false;
        closeNextModal([&](QWidget* w) {
            seen = w;
            modal = w->windowModality() == Qt::ApplicationModal;
        });
        child<QAction>(calc, u"MenuVersion"_s)->trigger();

        QVERIFY(modal);
        // Closed means discarded: the next showing starts from the design.
        QVERIFY(!seen);
        QCOMPARE(amount->text(), u"300"_s);
        QVERIFY(calc->isVisible());
    }
};

QTEST_MAIN(TstFrmVersion)
#include "tst_frmversion.moc"
