#include "ui/frmclipboard.h"

#include "ui/appicon.h"
#include "ui/design.h"
#include "ui/message.h"
#include "ui/module1.h"
#include "ui/titlebar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace mamekazoe {
namespace {
// Twips: the client area and its place on the screen, and the text box.
constexpr QRect kClient{8295, 1545, 3750, 1830};
constexpr QRect kTxtClipBoard{0, 0, 5415, 3615};

// Unicode lets a line break fall between a digit and a kanji, so a wrapped
// formation could read "14" at one line's end and "番、" at the next. The box
// shows a word joiner at every break opportunity that does not follow "、",
// "・" or a space, which keeps each "14番、", "1着(1番目): " and "各100円"
// whole; the joiners never leave the box.
constexpr QChar kWordJoiner{0x2060};

QString withJoiners(const QString& text)
{
    QString shown;
    shown.reserve(text.size() * 2);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < text.size(); at = breaks.toNextBoundary()) {
        shown += QStringView(text).sliced(from, at - from);
        from = at;
        const QChar before = text[at - 1];
        if (before != u'、' && before != u'・' && before != u' ' && before != u'\n')
            shown += kWordJoiner;
    }
    shown += QStringView(text).sliced(from);
    return shown;
}

QString withoutJoiners(QString text)
{
    text.remove(kWordJoiner);
    return text;
}
} // namespace

// The text box: copying, dragging and X11's primary selection all take the
// selection from createMimeDataFromSelection, which hands out plain text only.
// It shows the text with joiners and keeps the text without them, with the
// offsets between the two, for the accessible text below.
class ClipTextBox : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

    void setText(const QString& text)
    {
        const QString before = std::exchange(m_text, text);
        const QString shown = withJoiners(text);
        m_shownAt.clear();
        m_textBefore.assign(1, 0);
        for (qsizetype at = 0; at < shown.size(); ++at) {
            if (shown[at] != kWordJoiner)
                m_shownAt.push_back(int(at));
            m_textBefore.push_back(int(m_shownAt.size()));
        }
        m_shownAt.push_back(int(shown.size()));

        // setPlainText would tell a screen reader of the change with the
        // joiners in it. A document filled before the box takes it reports
        // nothing, so the box reports the change itself, without them.
        const QPointer<QTextDocument> old = document();
        auto* doc = new QTextDocument(this);
        doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
        doc->setDefaultFont(old->defaultFont());
        doc->setDefaultTextOption(old->defaultTextOption());
        doc->setDocumentMargin(old->documentMargin());
        doc->setUndoRedoEnabled(false);
        doc->setPlainText(shown);
        setDocument(doc);
        // The first document belongs to Qt, which has deleted it already.
        if (old && old->parent() == this)
            delete old.get();
        QAccessibleTextUpdateEvent event(this, 0, before, text);
        QAccessible::updateAccessibility(&event);
    }

    const QString& text() const { return m_text; }
    // A document position as an offset into text(), and back.
    int textOffset(int position) const { return m_textBefore[std::clamp(position, 0, int(m_textBefore.size()) - 1)]; }
    int position(int offset) const { return m_shownAt[std::clamp(offset, 0, int(m_shownAt.size()) - 1)]; }

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        auto* data = new QMimeData;
        data->setText(withoutJoiners(textCursor().selection().toPlainText()));
        return data;
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const int before = textCursor().position();
        QPlainTextEdit::keyPressEvent(event);
        // A joiner has no width but is a cursor stop of its own: one more step
        // over it, so that every arrow press moves the cursor where it shows.
        const int after = textCursor().position();
        if (after != before &&
            withoutJoiners(toPlainText().sliced(std::min(before, after), std::abs(after - before))).isEmpty())
            QPlainTextEdit::keyPressEvent(event);
    }

private:
    QString m_text;
    std::vector<int> m_shownAt{0};    // per offset into m_text, and one past its end
    std::vector<int> m_textBefore{0}; // per document position
};

// What a screen reader reads of the box: the text as it is copied. Every
// offset it asks for or is told is one into that text; the caret, the
// selection and the lines on screen come from the box, mapped over the joiners.
class ClipTextBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ClipTextBoxAccessible(ClipTextBox* box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        st.readOnly = true;
        st.multiLine = true;
        st.selectableText = true;
        return st;
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return box()->text();
        return QAccessibleWidget::text(type);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        const QTextCursor cursor = box()->textCursor();
        if (selectionIndex != 0 || !cursor.hasSelection())
            return;
        *startOffset = box()->textOffset(cursor.selectionStart());
        *endOffset = box()->textOffset(cursor.selectionEnd());
    }
    int selectionCount() const override { return box()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = box()->textCursor();
        cursor.clearSelection();
        box()->setTextCursor(cursor);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = box()->textCursor();
        cursor.setPosition(box()->position(startOffset));
        cursor.setPosition(box()->position(endOffset), QTextCursor::KeepAnchor);
        box()->setTextCursor(cursor);
    }

    int cursorPosition() const override { return box()->textOffset(box()->textCursor().position()); }
    void setCursorPosition(int position) override
    {
        QTextCursor cursor = box()->textCursor();
        cursor.setPosition(box()->position(position));
        box()->setTextCursor(cursor);
    }

    QString text(int startOffset, int endOffset) const override
    {
        const QString& all = box()->text();
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        endOffset = std::clamp(endOffset, startOffset, int(all.size()));
        return all.sliced(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(box()->text().size()); }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override
    {
        return piece(offset, type, 0, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override
    {
        return piece(offset, type, -1, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override
    {
        return piece(offset, type, 1, startOffset, endOffset);
    }

    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount())
            return {};
        QTextCursor cursor(box()->document());
        cursor.setPosition(box()->position(offset));
        const QRect before = box()->cursorRect(cursor);
        cursor.setPosition(box()->position(offset + 1));
        QRect after = box()->cursorRect(cursor);
        // The last character of a line ends where its glyph does.
        if (after.top() != before.top())
            after = before.translated(box()->fontMetrics().horizontalAdvance(box()->text()[offset]), 0);
        const QRect glyph(before.topLeft(), QPoint(after.left() - 1, before.bottom()));
        return QRect(box()->viewport()->mapToGlobal(glyph.topLeft()), glyph.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint inViewport = box()->viewport()->mapFromGlobal(point);
        if (!box()->viewport()->rect().contains(inViewport))
            return -1;
        return box()->textOffset(box()->cursorForPosition(inViewport).position());
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Brings the end into view, then the start, which wins when both do not fit.
        QTextCursor cursor(box()->document());
        QScrollBar* bar = box()->verticalScrollBar();
        for (int offset : {endIndex, startIndex}) {
            cursor.setPosition(box()->position(offset));
            const QRect r = box()->cursorRect(cursor);
            if (r.top() < 0)
                bar->setValue(bar->value() + r.top() / std::max(1, box()->fontMetrics().lineSpacing()) - 1);
            else if (r.bottom() > box()->viewport()->height())
                bar->setValue(bar->value() + (r.bottom() - box()->viewport()->height()) /
                                                 std::max(1, box()->fontMetrics().lineSpacing()) + 1);
        }
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        Q_UNUSED(offset);
        return {};
    }

private:
    ClipTextBox* box() const { return static_cast<ClipTextBox*>(widget()); }

    // The pieces of the text a reader steps by, as offsets into the copied
    // text: each starts at one entry and ends at the next.
    std::vector<int> boundaries(QAccessible::TextBoundaryType type) const
    {
        const QString& all = box()->text();
        std::vector<int> at{0};
        auto fromFinder = [&](QTextBoundaryFinder::BoundaryType finderType) {
            QTextBoundaryFinder finder(finderType, all);
            for (qsizetype b = finder.toNextBoundary(); b > 0; b = finder.toNextBoundary())
                at.push_back(int(b));
        };
        switch (type) {
        case QAccessible::CharBoundary:
            fromFinder(QTextBoundaryFinder::Grapheme);
            break;
        case QAccessible::WordBoundary:
            fromFinder(QTextBoundaryFinder::Word);
            break;
        case QAccessible::SentenceBoundary:
            fromFinder(QTextBoundaryFinder::Sentence);
            break;
        case QAccessible::ParagraphBoundary:
            for (qsizetype i = all.indexOf(u'\n'); i >= 0; i = all.indexOf(u'\n', i + 1))
                at.push_back(int(i + 1));
            break;
        case QAccessible::LineBoundary: {
            // The lines as the box shows them, wrapped at its width; a line
            // of the text ends with its line feed.
            QTextDocument* doc = box()->document();
            for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
                doc->documentLayout()->blockBoundingRect(block);
                const QTextLayout* layout = block.layout();
                for (int i = 1; i < layout->lineCount(); ++i)
                    at.push_back(box()->textOffset(block.position() + layout->lineAt(i).textStart()));
                if (block.next().isValid())
                    at.push_back(box()->textOffset(block.next().position()));
            }
            break;
        }
        case QAccessible::NoBoundary:
            break;
        }
        if (at.back() != all.size())
            at.push_back(int(all.size()));
        at.erase(std::unique(at.begin(), at.end()), at.end());
        return at;
    }

    QString piece(int offset, QAccessible::TextBoundaryType type, int step, int* startOffset, int* endOffset) const
    {
        *startOffset = *endOffset = -1;
        const int count = characterCount();
        if (offset == -2) // the caret, in AT-SPI's convention
            offset = cursorPosition();
        if (offset < 0 || offset > count)
            return {};
        const std::vector<int> at = boundaries(type);
        // The piece holding the offset; at the very end, the last one.
        auto next = std::upper_bound(at.begin(), at.end(), offset);
        if (next == at.end() && at.size() > 1)
            --next;
        const auto index = (next - at.begin()) - 1 + step;
        if (index < 0 || index + 1 >= qsizetype(at.size()))
            return {};
        *startOffset = at[index];
        *endOffset = at[index + 1];
        return text(*startOffset, *endOffset);
    }
};

namespace {
QAccessibleInterface* clipTextBoxAccessible(const QString& key, QObject* object)
{
    if (key == QLatin1StringView(ClipTextBox::staticMetaObject.className()))
        return new ClipTextBoxAccessible(static_cast<ClipTextBox*>(object));
    // A window of its own: a frame to a reader, as the calculators are,
    // rather than the filler a plain widget would be.
    if (key == QLatin1StringView(FrmClipBoard::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}
} // namespace

FrmClipBoard::FrmClipBoard()
{
    // Before the first widget a reader could ask for.
    static const bool factoryInstalled = (QAccessible::installFactory(clipTextBoxAccessible), true);
    Q_UNUSED(factoryInstalled);
    TxtClipBoard = new ClipTextBox(this);
    setObjectName(QStringLiteral("FrmClipBoard"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("買い目コピペ用ウィンドウ"));
    setWindowIcon(appIcon());
    setFont(windowFont());
    setGeometry(twipsRect(kClient));

    TxtClipBoard->setObjectName(QStringLiteral("TxtClipBoard"));
    TxtClipBoard->setAccessibleName(QStringLiteral("買い目"));
    // Locked: without TextEditable typing, cutting and pasting are refused,
    // while selecting and copying by mouse and keys stay.
    TxtClipBoard->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A text box selectable by mouse still takes an input method's text, so
    // the box tells the input method it takes none and drops what comes.
    TxtClipBoard->installEventFilter(this);
    // Long lines wrap at the box's width, after "、" or a space, or between
    // any two characters where one piece is wider than the box, so every
    // number of a long formation stays in sight; the text itself keeps its
    // lines as built.
    TxtClipBoard->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtClipBoard->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TxtClipBoard->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Wrapped, a long formation is taller than the window: the bar appears
    // only then, so the lines below can be reached.
    TxtClipBoard->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TxtClipBoard->setGeometry(twipsRect(kTxtClipBoard));
    addTitleBar(this, TitleBarSizing::Resizable);
}

void FrmClipBoard::DispMessage(QString countText, QString totalText)
{
    if (!Module1::ClipEnabled())
        return;
    TxtClipBoard->setText(withLfLines(Module1::ClipText() + u"\r\n\r\n" + countText + u"    " + totalText));
}

void FrmClipBoard::showWithoutFocus()
{
    show();
    raise();
}

QString FrmClipBoard::text() const
{
    return TxtClipBoard->text();
}

void FrmClipBoard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTextBox();
}

bool FrmClipBoard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtClipBoard) {
        if (event->type() == QEvent::InputMethod)
            return true;
        if (event->type() == QEvent::InputMethodQuery) {
            auto* query = static_cast<QInputMethodQueryEvent*>(event);
            if (query->queries() & Qt::ImEnabled) {
                query->setValue(Qt::ImEnabled, false);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmClipBoard::fitTextBox()
{
    // The client area, not the outer size with frame and title bar: a box
    // that large would reach past the client area's right and bottom edges,
    // which would cut off the ends of its wrapped lines.
    TxtClipBoard->setGeometry(contentsRect());
}

} // namespace mamekazoe

#include "frmclipboard.moc"
