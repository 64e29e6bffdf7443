#include "ui/application.h"

#include "ui/design.h"
#include "ui/fontcheck.h"

#include <QApplication>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <algorithm>
#include <clocale>

#if __has_include(<langinfo.h>)
#include <langinfo.h>
#endif

namespace mamekazoe {
namespace {
// "»", painted when asked for: the stock picture is a PNG file, and reading
// it loads and probes every image-format plugin.
class ChevronIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal s = std::min(rect.width(), rect.height()) / 16.0;
        QPainterPath path;
        for (const qreal x : {4.0, 8.5}) {
            path.moveTo(x, 4.5);
            path.lineTo(x + 3.5, 8);
            path.lineTo(x, 11.5);
        }
        painter->save();
        painter->translate(rect.center().x() - 8 * s, rect.center().y() - 8 * s);
        painter->scale(s, s);
        painter->setRenderHint(QPainter::Antialiasing);
        const QPalette pal = QApplication::palette();
        painter->setPen(QPen(pal.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                       QPalette::ButtonText),
                             1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
        painter->restore();
    }
    QIconEngine* clone() const override { return new ChevronIconEngine; }
};

class Style : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        // Every menu bar asks for this one when it is made.
        if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
            return QIcon(new ChevronIconEngine);
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

// Qt writes an X11 window's legacy title (WM_NAME) through Xlib, which reads
// Qt's UTF-8 bytes in the character set of LC_CTYPE: under the POSIX locale
// they become Latin-1 and the title is garbled for tools that read it. Only
// the character type changes; the other categories stay as the user set them.
void useUtf8CharacterType()
{
#if __has_include(<langinfo.h>)
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && (qstricmp(codeset, "UTF-8") == 0 || qstricmp(codeset, "utf8") == 0))
        return;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, name))
            return;
    }
#endif
}

// Qt's own texts (the fields' context menus, the message boxes' buttons)
// in Japanese whatever the locale, as every other text here is. A build
// that cannot reach Qt's translations carries a copy.
void installQtTranslation()
{
    auto* qtbase = new QTranslator(QCoreApplication::instance());
    if (qtbase->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        qtbase->load(QStringLiteral(":/i18n/qtbase_ja.qm")))
        QCoreApplication::installTranslator(qtbase);
    else
        delete qtbase;
}
} // namespace

int qtArgumentCount(int argc)
{
    return std::clamp(argc, 0, 1);
}

void setUpApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("mamekazoe"));
    useUtf8CharacterType();
    installQtTranslation();
    installFontSubstitutions();
    QApplication::setFont(windowFont());
    // Without this every menu bar asks the session bus for a desktop-wide
    // menu service when it is made; this program's menus stay in the window.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // The style in use (the desktop's, or QT_STYLE_OVERRIDE), so nothing but the icon changes.
    // On Windows this reloads the system's menu and message-box fonts over
    // the one above, and that is kept: menus and message boxes then look as
    // in the user's other programs, in the fonts the user chose.
    QApplication::setStyle(new Style(QStyleFactory::create(QApplication::style()->name())));
    warnWithoutJapaneseFont();
}

} // namespace mamekazoe

#include "application.moc"
