// setUpApplication(): the windows look as they did without it, the fonts
// asked for are installed ones, and the menus stay in the window.
#include "ui/application.h"
#include "ui/calculatorwindow.h"
#include "ui/design.h"
#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/frmmulti.h"
#include "ui/frmversion.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontDatabase>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPainter>
#include <QStyle>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using namespace mamekazoe;

namespace {
// Under Wine 10 Qt's Windows style paints an edit border off screen with
// pixels that differ from one picture to the next, even with nothing set
// up in between (on screen it is whole). That ring is left out; the rest
// of each picture, the edits' text included, is compared pixel for pixel.
void blankEditBorders(const QWidget& window, QImage& image)
{
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QList<QWidget*> children = window.findChildren<QWidget*>();
    for (const QWidget* child : children) {
        int ring = 0;
        if (qobject_cast<const QLineEdit*>(child))
            ring = 2; // the part of the border the style draws
        else if (const auto* area = qobject_cast<const QAbstractScrollArea*>(child))
            ring = area->frameWidth();
        if (ring <= 0)
            continue;
        const QRect rect(child->mapTo(&window, QPoint(0, 0)), child->size());
        painter.setClipRegion(QRegion(rect) - QRegion(rect.adjusted(ring, ring, -ring, -ring)));
        painter.fillRect(rect, Qt::transparent);
    }
}

QList<QImage> grabEveryWindow()
{
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.emplace_back(new FrmMain);
    windows.emplace_back(new FrmFormation);
    windows.emplace_back(new FrmMulti);
    windows.emplace_back(new FrmVersion);
    windows.emplace_back(new FrmClipBoard);
    QList<QImage> images;
    for (const auto& w : windows) {
        QImage image = w->grab().toImage();
        blankEditBorders(*w, image);
        images << image;
    }
    return images;
}

// For a test run alone; the windows' pictures without it come first.
void setUpOnce()
{
    static bool done = false;
    if (!std::exchange(done, true))
        setUpApplication();
}

bool anyPixelPainted(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}
} // namespace

class TstApplication : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }

    // First: the pictures without setUpApplication() come from a fresh process.
    void windowsLookAsTheyDidWithout()
    {
        const QList<QImage> before = grabEveryWindow();
        setUpOnce();
        const QList<QImage> after = grabEveryWindow();
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            QCOMPARE(after[i].size(), before[i].size());
            QVERIFY2(after[i] == before[i], qPrintable(u"window %1 changed"_s.arg(i)));
        }
    }

    // The family asked for is the one Qt would reach through the
    // substitutions, so nothing is matched through fontconfig's fallbacks.
    void designFontsAskForInstalledFamilies()
    {
        for (const char16_t* design : {u"MS UI Gothic", u"Times New Roman", u"Arial"}) {
            const QString reached = QFontInfo(QFont(QString::fromUtf16(design), 9)).family();
            const QFont asked = designFont({design, 9});
            QCOMPARE(asked.family(), reached);
            QVERIFY(QFontDatabase::hasFamily(asked.family()));
        }
    }

    // An installed design family (MS UI Gothic under Wine's test prefix) is
    // asked for as it is: stand-ins for it would be fallbacks of each of its
    // fonts, and Qt lists every family's styles for a fallback list, a
    // tenth of a second before the first window under Wine. A design family
    // that is missing keeps its stand-ins.
    void standInsOnlyForMissingDesignFamilies_data()
    {
        QTest::addColumn<QString>("design");
        for (const char16_t* design : {u"MS UI Gothic", u"Times New Roman", u"Arial"})
            QTest::newRow(QString::fromUtf16(design).toUtf8().constData()) << QString::fromUtf16(design);
    }
    void standInsOnlyForMissingDesignFamilies()
    {
        QFETCH(QString, design);
        const QStringList listed = QFontDatabase::families();
        const bool installed = std::any_of(listed.cbegin(), listed.cend(), [&design](const QString& family) {
            return family.section(u" ["_s, 0, 0).compare(design, Qt::CaseInsensitive) == 0;
        });
        QCOMPARE(QFont::substitutes(design).isEmpty(), installed);
    }

    // Run under LANG=C: the menus Qt makes itself must still be Japanese.
    void contextMenusAreJapanese_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("items");
        QTest::newRow("box window's amount field") << u"FrmMain"_s << 7;
        QTest::newRow("bet text window") << u"FrmClipBoard"_s << 2;
    }
    void contextMenusAreJapanese()
    {
        QFETCH(QString, window);
        QFETCH(int, items);
        setUpOnce();
        // The menus are children of their fields.
        std::unique_ptr<QWidget> w;
        QMenu* menu = nullptr;
        if (window == u"FrmMain"_s) {
            w.reset(new FrmMain);
            menu = w->findChild<QLineEdit*>(u"Txt金額"_s)->createStandardContextMenu();
        } else {
            w.reset(new FrmClipBoard);
            menu = w->findChild<QPlainTextEdit*>(u"TxtClipBoard"_s)->createStandardContextMenu();
        }
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator() && action->isVisible())
                texts << action->text();
        QCOMPARE(texts.size(), items);
        // Only the access key and the shortcut may be Latin: "元に戻す(&U)\tCtrl+Z".
        static const QRegularExpression latin(u"[A-Za-z]"_s);
        for (const QString& text : std::as_const(texts)) {
            const QString caption = text.section(u'\t', 0, 0).remove(QRegularExpression(u"\\(&.\\)"_s));
            QVERIFY2(!caption.isEmpty() && !caption.contains(latin), qPrintable(text));
        }
    }

    void windowFontIsTheApplicationFont()
    {
        QCOMPARE(QApplication::font().family(), windowFont().family());
        QCOMPARE(QApplication::font().pointSizeF(), windowFont().pointSizeF());
    }

    void menusStayInTheWindow()
    {
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
        CalculatorWindow w;
        w.host(new FrmMain(&w));
        QVERIFY(!w.menuBar()->isNativeMenuBar());
    }

    void overflowButtonStillShowsItsMark()
    {
        const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        QVERIFY(!icon.isNull());
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        icon.paint(&p, image.rect());
        p.end();
        QVERIFY(anyPixelPainted(image));
    }
};

QTEST_MAIN(TstApplication)
#include "tst_application.moc"
