#include "ui/fontcheck.h"

#include "ui/design.h"

#include <QFontDatabase>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace mamekazoe {

bool hasJapaneseFont()
{
    // The window font's family first: asking every family for its writing
    // systems makes Qt enumerate each one's styles, a tenth of a second
    // under Wine before the first window.
    if (QFontDatabase::writingSystems(windowFont().family()).contains(QFontDatabase::Japanese))
        return true;
    return !QFontDatabase::families(QFontDatabase::Japanese).isEmpty();
}

QMessageBox* warnWithoutJapaneseFont()
{
    if (hasJapaneseFont())
        return nullptr;
    // ASCII only: Latin letters are all such a desktop can show.
#ifdef Q_OS_WIN
    const char* install = "Install Japanese fonts: Settings > Apps > Optional features >\n"
                          "Add a feature > Japanese Supplemental Fonts.";
#else
    const char* install = "Install a Japanese font, for example on Debian or Ubuntu:\n"
                          "    sudo apt install fonts-ipafont-gothic\n"
                          "or\n"
                          "    sudo apt install fonts-noto-cjk";
#endif
    const QString text = QLatin1StringView("mamekazoe: no Japanese font is installed, so its Japanese text shows "
                                           "as empty boxes.\n") +
                         QLatin1StringView(install) +
                         QLatin1StringView("\nThen start mamekazoe again.");
    std::fputs(text.toLatin1().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);

    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("mamekazoe: no Japanese font"), text,
                                QMessageBox::NoButton);
    // Its own caption: the standard button's is translated to Japanese.
    box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->setWindowModality(Qt::NonModal);
    // Shown once the event loop runs, so that it opens above the first window.
    QTimer::singleShot(0, box, [box] { box->show(); });
    return box;
}

} // namespace mamekazoe
