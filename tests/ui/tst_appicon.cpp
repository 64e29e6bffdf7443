// The icon every window shows: the icon theme's when it has one by the
// application ID, else the PNGs compiled in; loaded once for all windows.
// Built twice: MAMEKAZOE_THEME_HAS_ICON says whether the private theme set up
// here holds the icon.
#include "uitest.h"

#include "ui/appicon.h"
#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/frmmulti.h"
#include "ui/frmversion.h"
#include "ui/windows.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
namespace Windows = mamekazoe::Windows;

Q_DECLARE_METATYPE(std::function<QWidget*()>)

namespace {
// The sizes compiled in; the install puts 128 and 256 into the theme too.
const QList<int> kSizes{16, 22, 24, 32, 48, 64};
const QColor kThemeColour(255, 0, 255);

QImage argb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The committed PNG the compiled-in pixels are made from.
QImage committedPng(int size)
{
    return QImage(QStringLiteral(MAMEKAZOE_ICON_DIR "/mamekazoe-%1.png").arg(size));
}
} // namespace

class TstAppIcon : public QObject {
    Q_OBJECT

private:
    QTemporaryDir themes;

private slots:
    // Before anything asks for the icon: it is loaded once per run.
    void initTestCase()
    {
        QVERIFY(themes.isValid());
        const QString hicolor = themes.filePath(u"hicolor"_s);
        // A launcher's size beside a window's, as the install has them.
        QVERIFY(QDir().mkpath(hicolor));
        QFile index(hicolor + u"/index.theme"_s);
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=hicolor\nDirectories=48x48/apps,256x256/apps\n\n"
                    "[48x48/apps]\nSize=48\nType=Fixed\n\n[256x256/apps]\nSize=256\nType=Fixed\n");
        index.close();
        for (int size : {48, 256}) {
            const QString dir = hicolor + u"/%1x%1/apps"_s.arg(size);
            QVERIFY(QDir().mkpath(dir));
            if (MAMEKAZOE_THEME_HAS_ICON) {
                QImage image(size, size, QImage::Format_ARGB32);
                image.fill(kThemeColour);
                QVERIFY(image.save(dir + u"/"_s + mamekazoe::appId() + u".png"_s));
            }
        }
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setFallbackSearchPaths({});
        QIcon::setThemeName(u"hicolor"_s);
    }

    void init() { beginUiTest(); }
    void cleanup() { endUiTest(); }

    void appIdIsTheBuildSetting()
    {
        QCOMPARE(mamekazoe::appId(), QString::fromUtf8(MAMEKAZOE_EXPECTED_APP_ID));
        // Desktop entry names: dot-separated elements, none starting with a digit.
        static const QRegularExpression rdns(u"^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*){2,}$"_s);
        QVERIFY2(rdns.match(mamekazoe::appId()).hasMatch(), qPrintable(mamekazoe::appId()));
    }

    void committedPngs_data()
    {
        QTest::addColumn<int>("size");
        for (int size : kSizes)
            QTest::addRow("%d", size) << size;
    }
    void committedPngs()
    {
        QFETCH(int, size);
        const QImage image = committedPng(size);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(size, size));
        // Not blank: the drawing covers the middle of the square.
        QVERIFY(image.pixelColor(size / 2, size / 2).alpha() > 0);
    }

    // Before the theme is asked: the compiled-in pixels, equal to the PNGs.
    void startsWithTheCompiledInIcon()
    {
        const QIcon icon = mamekazoe::appIcon();
        QVERIFY(!icon.isNull());
        QList<QSize> expected;
        for (int size : kSizes)
            expected << QSize(size, size);
        QList<QSize> seen = icon.availableSizes();
        std::sort(seen.begin(), seen.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(seen, expected);
        for (int size : kSizes)
            QCOMPARE(argb(icon.pixmap(size).toImage()), argb(committedPng(size)));
    }

    // Start-up shows the first window with the compiled-in icon and hands
    // it the theme's, where the theme has one, once the window is up.
    void takesTheThemeIconOnceTheFirstWindowIsUp()
    {
        const qint64 compiledIn = mamekazoe::appIcon().cacheKey();
        Windows::startUp();
        QWidget* box = openFrmMain();
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        if (MAMEKAZOE_THEME_HAS_ICON) {
            QTRY_VERIFY(mamekazoe::appIcon().cacheKey() != compiledIn);
            // Only the window sizes: every window opened hands each size to
            // the window system.
            QCOMPARE(mamekazoe::appIcon().availableSizes(), QList<QSize>{QSize(48, 48)});
            QCOMPARE(box->windowIcon().pixmap(48).toImage().pixelColor(24, 24), kThemeColour);
        } else {
            // The lookup has run and found nothing: the compiled-in icon stays.
            QCoreApplication::processEvents();
            QCOMPARE(mamekazoe::appIcon().availableSizes().size(), kSizes.size());
        }
        QCOMPARE(box->windowIcon().cacheKey(), mamekazoe::appIcon().cacheKey());
        // A window made later takes the same icon.
        std::unique_ptr<QWidget> about(new mamekazoe::FrmVersion);
        QCOMPARE(about->windowIcon().cacheKey(), mamekazoe::appIcon().cacheKey());
    }

    void loadedOnce()
    {
        QCOMPARE(mamekazoe::appIcon().cacheKey(), mamekazoe::appIcon().cacheKey());
    }

    void everyWindowSharesIt_data()
    {
        QTest::addColumn<std::function<QWidget*()>>("make");
        QTest::newRow("box") << std::function<QWidget*()>([] { return static_cast<QWidget*>(Windows::frmMain()); });
        QTest::newRow("multi") << std::function<QWidget*()>([] { return static_cast<QWidget*>(Windows::frmMulti()); });
        QTest::newRow("formation")
            << std::function<QWidget*()>([] { return static_cast<QWidget*>(Windows::frmFormation()); });
        QTest::newRow("bet text")
            << std::function<QWidget*()>([] { return static_cast<QWidget*>(Windows::frmClipBoard()); });
        QTest::newRow("about") << std::function<QWidget*()>([] { return new mamekazoe::FrmVersion; });
    }
    void everyWindowSharesIt()
    {
        QFETCH(std::function<QWidget*()>, make);
        std::unique_ptr<QWidget> window(make());
        QVERIFY(window);
        // No application icon is set here, so a window without its own shows none.
        QVERIFY(QApplication::windowIcon().isNull());
        QVERIFY(!window->windowIcon().isNull());
        QCOMPARE(window->windowIcon().cacheKey(), mamekazoe::appIcon().cacheKey());
    }
};

QTEST_MAIN(TstAppIcon)
#include "tst_appicon.moc"
