// Without a Japanese font the user is told, readably, what to install; with
// one nothing is said. Run through tests/with-font.sh for both cases.
#include "ui/fontcheck.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
bool isAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}
} // namespace

class TstFontCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet("MAMEKAZOE_ONLY_FONT"))
            QSKIP("run through tests/with-font.sh");
    }

    void warnsOnlyWithoutJapaneseFont()
    {
        const bool none = qEnvironmentVariable("MAMEKAZOE_ONLY_FONT") == u"none"_s;
        QCOMPARE(mamekazoe::hasJapaneseFont(), !none);
        QPointer<QMessageBox> box = mamekazoe::warnWithoutJapaneseFont();
        QCOMPARE(!box.isNull(), none);
        if (!none)
            return;
        QTRY_VERIFY(box->isVisible());
        QVERIFY(!box->isModal());
        // Closing it does not end the run: the calculator stays.
        QVERIFY(!box->testAttribute(Qt::WA_QuitOnClose));
        QVERIFY2(isAscii(box->windowTitle()), qPrintable(box->windowTitle()));
        QVERIFY2(isAscii(box->text()), qPrintable(box->text()));
        QVERIFY(box->text().contains(u"fonts-ipafont-gothic"_s));
        QVERIFY(box->text().contains(u"fonts-noto-cjk"_s));
        const QList<QAbstractButton*> buttons = box->buttons();
        QCOMPARE(buttons.size(), 1);
        QVERIFY2(isAscii(buttons[0]->text()), qPrintable(buttons[0]->text()));
        buttons[0]->click();
        QTRY_VERIFY(box.isNull());
    }
};

QTEST_MAIN(TstFontCheck)
#include "tst_fontcheck.moc"
