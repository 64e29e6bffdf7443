// setUpApplication(): the windows look as they did without it, the fonts
// asked for are installed ones, and the menus stay in the window.
#include "ui/application.h"
#include "ui/design.h"
#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/frmmulti.h"
#include "ui/frmversion.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace mamekazoe;

namespace {
QList<QImage> grabEveryWindow()
{
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.emplace_back(new FrmMain);
    windows.emplace_back(new FrmFormation);
    windows.emplace_back(new FrmMulti);
    windows.emplace_back(new FrmVersion);
    windows.emplace_back(new FrmClipBoard);
    QList<QImage> images;
    for (const auto& w : windows)
        images << w->grab().toImage();
    return images;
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
        setUpApplication();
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

    void windowFontIsTheApplicationFont()
    {
        QCOMPARE(QApplication::font().family(), windowFont().family());
        QCOMPARE(QApplication::font().pointSizeF(), windowFont().pointSizeF());
    }

    void menusStayInTheWindow()
    {
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
        FrmMain w;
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
