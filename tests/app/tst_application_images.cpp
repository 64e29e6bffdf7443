// Building the box window reads no image file: reading one loads every
// image-format plugin, a cost paid before the window first shows.
#include "ui/application.h"
#include "ui/calculatorwindow.h"
#include "ui/frmmain.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

namespace {
bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("/imageformats/");
}
} // namespace

class TstApplicationImages : public QObject {
    Q_OBJECT

private slots:
    void boxWindowReadsNoImageFile()
    {
        if (!QFile::exists(QStringLiteral("/proc/self/maps")))
            QSKIP("needs /proc");
        QVERIFY(!imagePluginLoaded());
        mamekazoe::setUpApplication();
        mamekazoe::CalculatorWindow w;
        w.host(new mamekazoe::FrmMain(&w));
        w.ensurePolished();
        QVERIFY(!imagePluginLoaded());
    }
};

QTEST_MAIN(TstApplicationImages)
#include "tst_application_images.moc"
