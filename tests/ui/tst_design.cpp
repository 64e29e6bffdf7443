// A wrong design table ends the run at the window's first opening, in every
// build type, with a message that names the row; each wrong table is built
// in a process of its own (this program, started again), since that is
// what it does.
#include "ui/design.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <map>

using namespace Qt::Literals::StringLiterals;
using mamekazoe::Design;
using mamekazoe::DesignRow;
using mamekazoe::Kind;

namespace {
constexpr DesignRow kFrame = {u"Fra式別", Kind::Frame, nullptr, u"式別", 120, 120, 2055, 1815};
constexpr DesignRow kOption = {u"Opt式別(0)", Kind::Option, u"Fra式別", u"馬単", 120, 240, 855, 255};
constexpr DesignRow kLabel = {u"Label3", Kind::Label, nullptr, u"金額：", 2280, 720, 495, 255};

constexpr DesignRow kGood[] = {kFrame, kOption, kLabel};
constexpr DesignRow kMisspeltParent[] = {
    kFrame, {u"Opt式別(0)", Kind::Option, u"Fra式別 ", u"馬単", 120, 240, 855, 255}, kLabel};
constexpr DesignRow kParentAfterRow[] = {kOption, kFrame, kLabel};
constexpr DesignRow kParentNoFrame[] = {kLabel, {u"Opt式別(0)", Kind::Option, u"Label3", u"馬単", 120, 240, 855, 255}};
constexpr DesignRow kDuplicateName[] = {kFrame, kOption, kLabel,
                                        {u"Label3", Kind::Text, nullptr, u"100", 2760, 720, 735, 270}};
constexpr DesignRow kNoName[] = {kFrame, {nullptr, Kind::Label, nullptr, u"円", 3600, 720, 255, 255}};

// Builds one wrong table, then uses what get gives, as a window would;
// returns only where nothing stopped it.
int buildWrongTable(const QString& which)
{
    // What the run was told, in UTF-8 whatever the console's code page:
    // Qt on Windows writes its messages in that, where 式別 becomes ??.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        std::fputs(message.toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    });
    const std::map<QString, std::function<void(QWidget*)>> tables = {
        {u"misspelt parent"_s, [](QWidget* client) { Design(client, kMisspeltParent); }},
        {u"parent after the row"_s, [](QWidget* client) { Design(client, kParentAfterRow); }},
        {u"parent no frame"_s, [](QWidget* client) { Design(client, kParentNoFrame); }},
        {u"duplicate name"_s, [](QWidget* client) { Design(client, kDuplicateName); }},
        {u"no name"_s, [](QWidget* client) { Design(client, kNoName); }},
        {u"get of a name no row has"_s,
         [](QWidget* client) { Design(client, kGood).get<QLineEdit>(u"Txt金額")->setText(u"100"_s); }},
        {u"get of the wrong kind"_s,
         [](QWidget* client) { Design(client, kGood).get<QLineEdit>(u"Label3")->setText(u"100"_s); }},
    };
    QWidget client;
    client.setObjectName(u"FrmTestClient"_s);
    tables.at(which)(&client);
    // A misspelt parent once made a window of its own.
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != &client)
            qWarning("a stray window: %s", qPrintable(w->objectName()));
    return 0;
}
} // namespace

class TstDesign : public QObject {
    Q_OBJECT

private slots:
    void rightTableBuildsEveryRowInItsParent()
    {
        QWidget client;
        const Design design(&client, kGood);
        auto* frame = design.get<QGroupBox>(u"Fra式別");
        QCOMPARE(frame->parentWidget(), &client);
        QCOMPARE(design.get<QRadioButton>(u"Opt式別(0)")->parentWidget(), frame);
        // A base class of the control's kind is its kind too.
        QCOMPARE(design.get<QAbstractButton>(u"Opt式別(0)")->text(), u"馬単"_s);
        QCOMPARE(design.get<QLabel>(u"Label3")->parentWidget(), &client);
        QCOMPARE(QApplication::topLevelWidgets(), QWidgetList{&client});
    }

    void wrongTableEndsTheRunNamingTheRow_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("misspelt parent")
            << u"design table of FrmTestClient: row \"Opt式別(0)\": its parent \"Fra式別 \" is no earlier row"_s;
        QTest::newRow("parent after the row")
            << u"design table of FrmTestClient: row \"Opt式別(0)\": its parent \"Fra式別\" is no earlier row"_s;
        QTest::newRow("parent no frame")
            << u"design table of FrmTestClient: row \"Opt式別(0)\": its parent \"Label3\" is no frame"_s;
        QTest::newRow("duplicate name")
            << u"design table of FrmTestClient: row \"Label3\": the name of an earlier row"_s;
        QTest::newRow("no name") << u"design table of FrmTestClient: the row after \"Fra式別\" has no name"_s;
        QTest::newRow("get of a name no row has") << u"design table of FrmTestClient: no row \"Txt金額\""_s;
        QTest::newRow("get of the wrong kind")
            << u"design table of FrmTestClient: row \"Label3\" is a QLabel, not a QLineEdit"_s;
    }
    void wrongTableEndsTheRunNamingTheRow()
    {
        QFETCH(QString, message);
        QProcess run;
        run.setProcessChannelMode(QProcess::SeparateChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {u"--wrong-table"_s, QString::fromUtf8(QTest::currentDataTag())});
        QVERIFY(run.waitForFinished(60000));
        const QString err = QString::fromUtf8(run.readAllStandardError());
        QVERIFY2(run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0, qPrintable(err));
        QVERIFY2(err.contains(message), qPrintable(err));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--wrong-table") == 0)
        return buildWrongTable(QString::fromUtf8(argv[2]));
    TstDesign test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_design.moc"
