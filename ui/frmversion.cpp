#include "ui/frmversion.h"

#include "buildinfo.h"
#include "ui/activation.h"
#include "ui/appicon.h"
#include "ui/design.h"

#include "ui/message.h"
#include "ui/titlebar.h"
#ifdef Q_OS_WIN
#include "ui/shellopen.h"
#endif

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QStyleOptionFocusRect>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace mamekazoe {
namespace {
FrmVersion::OpenUri& openUriHandler()
{
    static FrmVersion::OpenUri h;
    return h;
}

constexpr QRect kClient{5805, 2865, 4485, 3060};

#if defined(Q_OS_WIN)
// Qt's open action reports success whenever the shell started anything.
void openWithDesktop(const QString& uri, std::function<void()> failed)
{
    openWithShell(uri, std::move(failed));
}
#elif defined(Q_OS_MACOS)
// The shell's own open action says whether a program took the URI.
void openWithDesktop(const QString& uri, std::function<void()> failed)
{
    if (!QDesktopServices::openUrl(QUrl(uri, QUrl::TolerantMode)))
        failed();
}
#else
// Qt starts xdg-open detached and reports a failure only when there is no
// launcher at all; xdg-open's exit status also tells a desktop without a
// mail program (3) or a failed action (4). It may wait for the mail program
// to end, so it runs alongside, and outlives the About window: ending it
// early could stop the mail program from opening.
void openWithDesktop(const QString& uri, std::function<void()> failed)
{
    auto* xdgOpen = new QProcess(QCoreApplication::instance());
    xdgOpen->setProgram(QStringLiteral("xdg-open"));
    xdgOpen->setArguments({uri});
    xdgOpen->setWorkingDirectory(QCoreApplication::applicationDirPath());
    // As from a detached start: nothing it prints can fill a pipe and stall it.
    xdgOpen->setProcessChannelMode(QProcess::ForwardedChannels);
    xdgOpen->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(xdgOpen, &QProcess::finished, xdgOpen,
                     [xdgOpen, failed](int exitCode, QProcess::ExitStatus status) {
                         xdgOpen->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0)
                             failed();
                     });
    QObject::connect(xdgOpen, &QProcess::errorOccurred, xdgOpen, [xdgOpen, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        xdgOpen->deleteLater();
        failed();
    });
    xdgOpen->start();
}
#endif

// Twips; Label5, LblMail and Label4 are placed inside FraInfo.
constexpr DesignRow kDesign[] = {
    {u"Label1", Kind::Label, nullptr, u"まめかぞえ Ver1.2", 120, 120, 3855, 375, {u"MS UI Gothic", 14.25}},
    {u"Label2", Kind::Label, nullptr, u"著作・製作", 1320, 720, 975, 255, {u"MS UI Gothic", 9}},
    {u"Label3", Kind::Label, nullptr, u"", 1440, 960, 2775, 495, {u"Times New Roman", 15.75, true},
     DesignFlag::Border},
    {u"FraInfo", Kind::Frame, nullptr, u"製作者の情報", 120, 1680, 4095, 1335, {u"MS UI Gothic", 9}},
    {u"Label5", Kind::Label, u"FraInfo", u"Eメール：", 120, 360, 975, 255, {u"MS UI Gothic", 9}},
    {u"LblMail", Kind::Label, u"FraInfo", u"", 1320, 360, 2535, 255, {u"Arial", 9, false, true}},
    {u"Label4", Kind::Label, u"FraInfo", u"バグ等ありましたら上記メアドまで報告してください。", 120, 720, 3735, 375,
     {u"MS UI Gothic", 9}, DesignFlag::WordWrap},
};

// The author's name is a build setting; a long one gets a smaller font
// rather than losing its end.
void shrinkFontToFit(QLabel* label)
{
    QFont font = label->font();
    const int room = label->contentsRect().width() - 2;
    while (font.pointSizeF() > 6 && textWidth(font, label->text()) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
}
} // namespace

// The mail address to a screen reader: a link, whose press action opens it
// as a click does.
class MailLinkAccessible : public QAccessibleWidget {
public:
    explicit MailLinkAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        st.linked = true;
        return st;
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // Later, from the event loop: a message box it may show must not
        // hold up the reader's call.
        if (auto* window = qobject_cast<FrmVersion*>(widget()->window()))
            QMetaObject::invokeMethod(window, [window] { window->mailClick(); }, Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString& actionName) const override
    {
        if (actionName == pressAction())
            return {QStringLiteral("Return"), QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }
};

namespace {
QAccessibleInterface* mailLinkAccessible(const QString& key, QObject* object)
{
    if (key != QLatin1StringView(QLabel::staticMetaObject.className()) ||
        object->objectName() != QLatin1StringView("LblMail") ||
        !qobject_cast<FrmVersion*>(static_cast<QWidget*>(object)->window()))
        return nullptr;
    return new MailLinkAccessible(static_cast<QLabel*>(object));
}
} // namespace

void FrmVersion::setOpenUriHandler(OpenUri handler)
{
    openUriHandler() = std::move(handler);
}

FrmVersion::FrmVersion(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmVersion"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowIcon(appIcon());
    // A close button and nothing else: no help button, no resizing.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setGeometry(twipsRect(kClient));
    setFixedSize(size());
    static const bool factoryInstalled = (QAccessible::installFactory(mailLinkAccessible), true);
    Q_UNUSED(factoryInstalled);
    createControls();
    load();
    addTitleBar(this);
}

void FrmVersion::createControls()
{
    const Design design(this, kDesign);
    auto* author = design.get<QLabel>(u"Label3");
    author->setText(QString::fromUtf8(MAMEKAZOE_AUTHOR_UTF8));
    shrinkFontToFit(author);
    LblMail = design.get<QLabel>(u"LblMail");
    LblMail->setText(QString::fromUtf8(MAMEKAZOE_CONTACT_UTF8));
    // The address is set at build time; a wider face than Arial's twins needs room.
    fitCaption(LblMail);
    LblMail->setCursor(Qt::UpArrowCursor);
    // The one control that takes the keyboard: Tab reaches it, and the
    // window opens with it.
    LblMail->setFocusPolicy(Qt::StrongFocus);
    LblMail->installEventFilter(this);
}

void FrmVersion::load()
{
    QPalette pal = LblMail->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    LblMail->setPalette(pal);
}

void FrmVersion::done(int result)
{
    // Escape, Alt+F4 and the close button all come here, before the hide.
    const KeyboardHandBack handBack(this);
    QDialog::done(result);
}

bool FrmVersion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != LblMail)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        if (!opens || key->modifiers() & ~Qt::KeypadModifier)
            break;
        if (!key->isAutoRepeat())
            mailClick();
        return true;
    }
    case QEvent::Paint: {
        // The label paints itself first; the keyboard focus is drawn round
        // its text, as on a button, since a label shows none of its own.
        static_cast<QObject*>(LblMail)->event(event);
        if (LblMail->hasFocus()) {
            QPainter painter(LblMail);
            QStyleOptionFocusRect option;
            option.initFrom(LblMail);
            const int textWidth = LblMail->fontMetrics().horizontalAdvance(LblMail->text());
            option.rect = QRect(0, 0, std::min(textWidth + 4, LblMail->width()), LblMail->height());
            LblMail->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, LblMail);
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // The second click of a double-click is no new click.
        m_afterDoubleClick = true;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        if (std::exchange(m_afterDoubleClick, false))
            return true;
        if (LblMail->rect().contains(mouse->position().toPoint()))
            mailClick();
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// The one way the address is opened: a click, Enter or Space on it, and a
// screen reader's press action.
void FrmVersion::mailClick()
{
    // The caption as it stands, nothing added or encoded.
    const QString address = LblMail->text();
    const QString uri = u"mailto:" + address;
    // When no mail program takes it, the address is shown for copying, as
    // long as the window that asked is still open.
    auto failed = [window = QPointer<FrmVersion>(this), address] {
        if (window)
            showCopyableMessage(window, QStringLiteral("Eメール"),
                                u"メールソフトを開けませんでした。\r\n次のアドレスまでメールをお送りください。\r\n\r\n" +
                                    address);
    };
    if (openUriHandler())
        openUriHandler()(uri, failed);
    else
        openWithDesktop(uri, failed);
}

} // namespace mamekazoe
