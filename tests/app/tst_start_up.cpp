// What main() hands Qt and sets before the first window: Qt's own options on
// the command line are ignored, its environment variables are not, and under
// the POSIX locale the character type becomes UTF-8.
#include "ui/application.h"
#include "ui/frmmain.h"

#include <QApplication>
#include <QStyle>
#include <QWindow>
#include <QtTest>

#include <clocale>
#if __has_include(<langinfo.h>)
#include <langinfo.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {
char* g_program = nullptr;
} // namespace

class TstStartUp : public QObject {
    Q_OBJECT

private slots:
    void qtOptionsOnTheCommandLineAreIgnored()
    {
        QCOMPARE(QCoreApplication::arguments(), QStringList{QString::fromLocal8Bit(g_program)});
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QVERIFY(QApplication::style()->name().compare(u"windows"_s, Qt::CaseInsensitive) != 0);
        // QT_QPA_PLATFORM from the test's environment, not -platform minimal.
        QCOMPARE(QGuiApplication::platformName(), u"offscreen"_s);

        mamekazoe::FrmMain box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.windowHandle()->title(), u"ボックス"_s);
    }

    void windowClassIsTheProgramName() { QCOMPARE(QCoreApplication::applicationName(), u"mamekazoe"_s); }

    void posixLocaleGetsUtf8CharacterType()
    {
#if !__has_include(<langinfo.h>)
        QSKIP("no POSIX locales here");
#else
        QCOMPARE(QByteArray(nl_langinfo(CODESET)), "UTF-8"_ba);
        // Only the character type: numbers and the rest stay POSIX.
        QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), "C"_ba);
#endif
    }
};

int main(int argc, char* argv[])
{
    // A minimal system's locale, and a command line full of Qt's options.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG", "LANGUAGE"})
        qunsetenv(name);
    g_program = argv[0];
    char reverse[] = "-reverse";
    char title[] = "-qwindowtitle";
    char xyz[] = "XYZ";
    char style[] = "-style";
    char windows[] = "windows";
    char platform[] = "-platform";
    char minimal[] = "minimal";
    char* qtArgv[] = {argv[0], reverse, title, xyz, style, windows, platform, minimal, nullptr};
    int qtArgc = mamekazoe::qtArgumentCount(static_cast<int>(std::size(qtArgv)) - 1);
    QApplication app(qtArgc, qtArgv);
    mamekazoe::setUpApplication();

    TstStartUp test;
    // The test's own options, if any, go to Qt Test alone.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_start_up.moc"
