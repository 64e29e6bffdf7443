// Seeded random-event soak of the whole program in one process: texts
// typed and pasted into the fields (full-width forms, signs, exponents,
// blanks, letters, 100 KB pastes), Tab, Enter, Space and arrows, clicks on
// every visible control, every menu item, the About window, the bet text
// window, closing windows and starting afresh. After every calculation the
// results on show must match the models of tests/ui/models.h, and after
// every event the run must hold together: one calculator open unless the
// soak closed it, the bet text switch and window as the soak left them, no
// modal window left, and no message without a focus move or a calculation.
//
// Events and seed: MAMEKAZOE_SOAK_EVENTS and MAMEKAZOE_SOAK_SEED, or
// --events=N and --seed=N. The long run under the sanitizers, from the
// worktree root:
//
//   cmake --preset asan && cmake --build --preset asan --target tst_soak
//   QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 /usr/bin/time -v build/asan/tests/ui/tst_soak --events=100000
#include "models.h"
#include "uitest.h"

#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/frmmulti.h"
#include "ui/windows.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <vector>

using namespace Qt::Literals::StringLiterals;
namespace Windows = mamekazoe::Windows;

namespace {
// The default of 5000 events is also the least run for which soak() demands that every kind of
// result was reached, so a plain run makes those checks and a shorter one skips them.
struct Settings {
    long long events = 5000;
    unsigned seed = 20250601;
};

// main() fills this before the test starts, and soak() takes a copy, so later changes would not
// reach a walk under way.
Settings& settings()
{
    static Settings s;
    return s;
}

enum class Kind { Box, Multi, Formation };

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Box: return u"box"_s;
    case Kind::Multi: return u"multi"_s;
    case Kind::Formation: return u"formation"_s;
    }
    return {};
}

// Any name but the first two counts as the formation window, so this fits the three switch items
// that attach() looks up and no other action.
Kind targetOf(const QString& actionName)
{
    if (actionName == u"MnuBox"_s)
        return Kind::Box;
    return actionName == u"MnuMulti"_s ? Kind::Multi : Kind::Formation;
}

// The calculator on show and its controls; lives no longer than its window.
struct Calc {
    Kind kind{};
    // Turns null by itself when the window is deleted. run() relies on that to drop the whole
    // Calc, since the raw control pointers below die with the window.
    QPointer<mamekazoe::CalculatorPage> window;
    QLineEdit* countField = nullptr; // TxtLeft or TxtNum馬
    QLineEdit* amount = nullptr;
    QPushButton* calc = nullptr;
    QLabel* ans = nullptr;
    QLabel* total = nullptr;
    QAction* copyPaste = nullptr;
    QAction* version = nullptr;
    std::array<QAction*, 2> switches{};
    QList<QRadioButton*> betTypes;
    std::array<QRadioButton*, 2> axes{};
    QCheckBox* multi = nullptr;
    // Each column has 19 places so that index k is the number in the box's name, 1 to 18. Place 0
    // stays null and must not be read.
    std::array<std::array<QCheckBox*, 19>, 3> boxes{};
    std::array<QCheckBox*, 3> alls{};
    QList<QWidget*> controls; // what a click may go to
    // Raised by the button's clicked signal, whether a mouse click, Space or Enter caused it.
    // run() clears it before an event and checkInvariants() after the checks, so it holds the
    // clicks of one event.
    int calcClicks = 0;
    // Multi: a refused count leaves the labels, so the last ones are kept.
    models::Results shown;
    // Formation: Num馬 and the rest, followed through every size text.
    models::Formation formation;
    // The connected lambdas hold a raw pointer to this Calc. The destructor cuts them, or a
    // control that outlives the Calc would write into freed memory. Cutting a connection whose
    // sender is already gone does no harm.
    QList<QMetaObject::Connection> connections;

    ~Calc()
    {
        for (const QMetaObject::Connection& c : connections)
            QObject::disconnect(c);
    }

    // The index matches the number in the button's name, as attach() adds the buttons in that
    // order. The result is -1 when no button is checked.
    int betType() const
    {
        for (qsizetype i = 0; i < betTypes.size(); ++i)
            if (betTypes[i]->isChecked())
                return int(i);
        return -1;
    }

    // Keys past this are refused (0: no limit).
    int limit(const QLineEdit* field) const
    {
        if (field == amount)
            return 5;
        // The count field is held to 2 characters in the multi window. The box and formation
        // windows have no limit there, which is how the 100 KB pastes get into a field.
        return field == countField && kind == Kind::Multi ? 2 : 0;
    }
};

// The ten digits follow one another in both blocks, so adding 0 to 9 to the given zero yields
// ASCII digits or, from the full-width zero, full-width ones. The loop must fill all n places, as
// the string starts uninitialized.
QString digits(std::mt19937& rng, int n, char16_t zero = u'0')
{
    QString s(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        s[i] = QChar(char16_t(zero + std::uniform_int_distribution<int>(0, 9)(rng)));
    return s;
}

// Counts the fields should read, and near the edges of every range.
const QStringList kPlainTexts = {
    u""_s,      u"0"_s,     u"1"_s,      u"2"_s,      u"3"_s,      u"4"_s,           u"5"_s,           u"6"_s,
    u"7"_s,     u"8"_s,     u"9"_s,      u"10"_s,     u"12"_s,     u"15"_s,          u"16"_s,          u"17"_s,
    u"18"_s,    u"19"_s,    u"33"_s,     u"34"_s,     u"100"_s,    u"150"_s,         u"181"_s,         u"182"_s,
    u"200"_s,   u"1000"_s,  u"5000"_s,   u"99000"_s,  u"99001"_s,  u"32767"_s,       u"32768"_s,       u"-32768"_s,
    u"-32769"_s, u"99999"_s, u"2.5"_s,    u"17.5"_s,   u"16.5"_s,   u"2147483647"_s, u"2147483648"_s, u"150.5"_s,
};
// Forms the reading takes or refuses: full width, signs, exponents, blanks.
const QStringList kOddTexts = {
    u"１８"_s,   u"１７"_s,     u"１６"_s,       u"２．５"_s,  u"．５"_s,     u"１００"_s,         u"－３"_s,
    u"＋５"_s,   u"１ｅ２"_s,   u"1e308"_s,      u"1e309"_s,   u"-1e308"_s,   u"1e-400"_s,         u"-1e-400"_s,
    u"1E2"_s,    u"1e+1"_s,     u"5e-1"_s,       u"0.4"_s,     u".5"_s,       u"5."_s,             u"+5"_s,
    u"-3"_s,     u"-0"_s,       u"abc"_s,        u"ｘ"_s,      u"一八"_s,     u" 7 "_s,            u"\u3000１８\u3000"_s,
    u"1 8"_s,    u"--1"_s,      u"1..5"_s,       u"e5"_s,      u"1e"_s,       u"0x10"_s,           u"18\u00a0"_s,
    u"NaN"_s,    u"inf"_s,      u"1e99999999999999999999"_s,   u"1e-99999999999999999999"_s,     u"18e0"_s,
    u"1.8e1"_s,  u"180e-1"_s,   u"0.0000000000000000000000000000000000000000000001"_s,           u"+"_s,
    u"."_s,      u"\u3000"_s,   u"ｅ"_s,         u"E"_s,       u"１８.０"_s,  u"99000.4"_s,        u"99.5"_s,
};
// Pieces that typedText() and bigText() string together at random. Joined, they make nearly valid
// numbers, such as 1 with e308, as well as nonsense.
const QStringList kTokens = {u"0"_s, u"1"_s, u"7"_s, u"8"_s, u"９"_s, u"１"_s, u"."_s, u"．"_s, u"-"_s, u"－"_s, u"+"_s,
                             u"＋"_s, u"e"_s, u"E"_s, u"ｅ"_s, u" "_s, u"\u3000"_s, u"a"_s, u"Z"_s, u"円"_s, u"e308"_s,
                             u"e-400"_s};

// Of ten draws, five give a plain count, two an odd form, one a run of 1 to 40 digits (full width
// one time in four), and two a chain of 1 to 5 tokens.
QString typedText(std::mt19937& rng)
{
    const auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    switch (pick(10)) {
    case 0: case 1: case 2: case 3: case 4:
        return kPlainTexts[pick(int(kPlainTexts.size()))];
    case 5: case 6:
        return kOddTexts[pick(int(kOddTexts.size()))];
    case 7:
        return digits(rng, 1 + pick(40), pick(4) ? u'0' : u'０');
    default: {
        QString s;
        for (int n = 1 + pick(5); n > 0; --n)
            s += kTokens[pick(int(kTokens.size()))];
        return s;
    }
    }
}

// About 100,000 characters; some read as a count.
QString bigText(std::mt19937& rng)
{
    const auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    constexpr int n = 100000;
    // Several cases are long but have a small value. Case 1 is 100,000 zeros before 18, and case 7
    // is a 6 with 100,000 zeros and the exponent -100000, which is 6 again. Cases 5 and 6 have an
    // exponent of 100,000 nines, far beyond what a double or an integer holds.
    switch (pick(10)) {
    case 0: return digits(rng, n);
    case 1: return QString(n, u'0') + u"18"_s;
    case 2: return QString(n / 2, u'\u3000') + u"１８"_s + QString(n / 2, u' ');
    case 3: return u"18."_s + QString(n, u'0');
    case 4: return u"0."_s + QString(n, u'0') + u"1"_s;
    case 5: return u"1e"_s + QString(n, u'9');
    case 6: return u"1e-"_s + QString(n, u'9');
    case 7: return u"6"_s + QString(n, u'0') + u"e-"_s + QString::number(n);
    case 8: {
        // Whole tokens are added until the length is reached, so the text may run a few characters
        // past n.
        QString s;
        while (s.size() < n)
            s += kTokens[pick(int(kTokens.size()))];
        return s;
    }
    default: return QString(n, u'1');
    }
}

// Aims at the indicator of a check box or radio button. The middle of a wide one may lie beyond
// its label, where Qt's hit test can ignore the click and the event would do nothing.
void clickControl(QWidget* w)
{
    QPoint at = w->rect().center();
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton option;
        option.initFrom(check);
        at = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check).center();
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        at = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio).center();
    }
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

// Reads the peak resident size that Linux keeps for the process, with its unit. On a system
// without /proc, or without that entry, the answer is a question mark and the soak goes on.
QString peakRss()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return u"?"_s;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return QString::fromLatin1(line.mid(6).trimmed());
    return u"?"_s;
}

// One random walk and the model it is held against. An event method acts through keys, clicks or
// menu items and notes in the members what must follow. Once the event loop has settled, run()
// compares the program with those notes. A new kind of event must keep the notes right, or later
// events fail for no fault of their own.
class Soak {
public:
    explicit Soak(unsigned seed)
        : m_rng(seed)
    {
        // With interval 0 the timer fires whenever an event loop runs, including the loop of a
        // modal window. That lets it close a window whose opener waits for it; otherwise the event
        // that opened it would not return.
        m_closer.setInterval(0);
        QObject::connect(&m_closer, &QTimer::timeout, &m_closer, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // Name, title and parent are taken before close(), because closing may delete the
                // window. checkInvariants() judges them afterwards.
                m_closedModals.append({modal->objectName(), modal->windowTitle(), modal->parentWidget()});
                modal->close();
            }
        });
        m_closer.start();
        // Counts focus moves, which can bring up messages. The timer serves as context object, so
        // the connection ends with the Soak and its captured pointer is not used after that.
        QObject::connect(qApp, &QApplication::focusChanged, &m_closer, [this] { ++m_focusMoves; });
    }

    // Empty when every event held; else what failed, with the events before it.
    QString run(long long events);

    // Figures for the closing report. soak() also requires minimums of several of them, so a walk
    // that passes without reaching the interesting states still fails.
    struct Stats {
        long long calculations = 0, priced = 0, refused = 0, versions = 0, switches = 0, restarts = 0,
                  bigPastes = 0, copies = 0, messages = 0;
        std::array<long long, 3> pricedBy{}; // by Kind
        std::array<long long, 5> formationTickets{}; // counts above 0, by bet type
    } stats;

private:
    // Gives 0 to n - 1, so n must be at least 1. All random choices draw on the one generator; an
    // added or removed draw changes every later event for the same seed.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    // Keeps the first failure and ignores later ones, which may just follow from it. The three
    // texts go into one arg() call, so a percent sign in a typed text is not taken for a
    // placeholder. The false returned lets callers pass the result straight on.
    bool fail(const QString& what)
    {
        if (m_failure.isEmpty())
            m_failure = u"event %1 (%2): %3\n  recent: %4"_s.arg(m_event).arg(m_action, what,
                                                                              m_recent.join(u"\n          "_s));
        return false;
    }
    // The description is built on every call, even when the check holds, so it must not touch
    // anything that may be null at that point.
    bool check(bool ok, const QString& what) { return ok || fail(what); }

    void attach(mamekazoe::CalculatorPage* window);
    void settle();
    bool activate();
    QList<mamekazoe::CalculatorPage*> openCalculators() const;

    void event();
    void typeIntoField();
    void paste();
    void editKey();
    void enter();
    void clickSomething();
    void menu();
    void clipBoardWindow();

    QLineEdit* focusedField() const;
    bool checkCalculation();
    bool checkInvariants(const QList<QPair<QString, QString>>& messages);

    std::mt19937 m_rng;
    MessageLog m_log;
    QTimer m_closer;
    std::unique_ptr<Calc> m_calc;
    bool m_clipOn = false;
    std::optional<QString> m_clipWindow;
    int m_focusMoves = 0;
    // The owner is compared by address and not followed, since the window it points to may be gone
    // by then.
    struct Modal {
        QString name;
        QString title;
        QWidget* owner;
    };
    QList<Modal> m_closedModals;
    // Weights in the order of the cases in event(); both lists must change together. They add up
    // to 56, and the closing case acts one time in five, so a box or multi window is closed about
    // once in 280 events.
    std::discrete_distribution<int> m_kinds{14, 4, 10, 6, 16, 4, 1, 1};
    // The formation window's counts take many ticks: more clicks there, and
    // Enter on a box calculates.
    std::discrete_distribution<int> m_formationKinds{14, 4, 10, 16, 48, 4, 1, 1};
    // The last 12 actions, for the failure text. Events that did nothing leave the action empty
    // and are not listed.
    QStringList m_recent;
    QString m_failure;
    long long m_event = 0;
    QString m_action;

    // What the event did, for the checks after it.
    bool m_calcExpected = true;
    // The kind of calculator that must be open after the event; empty when the event asks for no
    // change.
    std::optional<Kind> m_switchTo;
    bool m_versionEvent = false;
    // Calculations that Enter must cause without a click of the button. Added to calcClicks, it
    // gives the number of calculations to check.
    int m_enterCalculations = 0;
    // The field's text before the paste, and what it would hold had the whole paste gone in. The
    // second serves to tell whether the paste was too long.
    struct Paste {
        QLineEdit* field;
        QString before;
        QString expected;
    };
    std::optional<Paste> m_paste;
    // Stays set after the first copy until the program starts afresh, so that paste() may use the
    // clipboard as it finds it.
    bool m_copied = false;
    // The select-all boxes as they stood before the event. Filled for a formation window alone,
    // and of use only while that same window stays open.
    std::array<bool, 3> m_allsBefore{};
};

// Looks up the controls of a newly opened calculator and makes them the current Calc. It must run
// before the first event on that window, or the formation model would miss size texts and clicks
// would go uncounted.
void Soak::attach(mamekazoe::CalculatorPage* window)
{
    auto c = std::make_unique<Calc>();
    c->window = window;
    const QString name = window->objectName();
    // The kind decides which control names are looked up below and which class checkInvariants()
    // casts the window to. A name that is neither of the first two is taken as the formation
    // window.
    c->kind = name == u"FrmMain"_s ? Kind::Box : name == u"FrmMulti"_s ? Kind::Multi : Kind::Formation;
    c->countField = child<QLineEdit>(window, c->kind == Kind::Box ? u"TxtLeft"_s : u"TxtNum馬"_s);
    c->amount = child<QLineEdit>(window, u"Txt金額"_s);
    c->calc = child<QPushButton>(window, u"CmdCalc"_s);
    c->ans = child<QLabel>(window, u"LblAns"_s);
    c->total = child<QLabel>(window, c->kind == Kind::Formation ? u"Txt総額"_s : u"Lbl総額"_s);
    c->copyPaste = child<QAction>(window, u"MnuCopyPaste"_s);
    c->version = child<QAction>(window, c->kind == Kind::Box ? u"MenuVersion"_s : u"MnuVersion"_s);
    const std::array<QString, 2> switchNames = c->kind == Kind::Box     ? std::array{u"MnuFormation"_s, u"MnuMulti"_s}
                                               : c->kind == Kind::Multi ? std::array{u"MnuBox"_s, u"MnuFormation"_s}
                                                                        : std::array{u"MnuBox"_s, u"MnuMulti"_s};
    for (int i = 0; i < 2; ++i)
        c->switches[i] = child<QAction>(window, switchNames[i]);
    const int betTypes = c->kind == Kind::Box ? 4 : c->kind == Kind::Multi ? 2 : 5;
    for (int i = 0; i < betTypes; ++i)
        c->betTypes << child<QRadioButton>(window, (c->kind == Kind::Multi ? u"Optマルチ(%1)"_s : u"Opt式別(%1)"_s).arg(i));
    if (c->kind == Kind::Multi) {
        for (int i = 0; i < 2; ++i)
            c->axes[i] = child<QRadioButton>(window, u"Opt軸数(%1)"_s.arg(i));
        c->multi = child<QCheckBox>(window, u"Chkマルチ"_s);
    }
    if (c->kind == Kind::Formation) {
        for (int col = 0; col < 3; ++col) {
            c->alls[col] = child<QCheckBox>(window, u"Chk全選択%1"_s.arg(col + 1));
            for (int k = 1; k <= 18; ++k)
                c->boxes[col][k] = child<QCheckBox>(window, u"Chk馬%1(%2)"_s.arg(col + 1).arg(k));
        }
        // The model follows each change of the text, not just the last: typing 18 passes through
        // 1, and the number kept from one size may bear on the next. The bet type is set first so
        // that sizeChanged() works with the current one. Moving the unique_ptr later does not move
        // the Calc, so this pointer stays good.
        Calc* raw = c.get();
        c->connections << QObject::connect(c->countField, &QLineEdit::textChanged, c->countField, [raw](const QString& text) {
            raw->formation.betType = raw->betType();
            raw->formation.size = text;
            raw->formation.sizeChanged();
        });
    }
    // Gathers hidden and disabled controls too, as either state can change while the window is
    // open. clickSomething() leaves out the hidden ones when it picks.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        c->controls << b;
    for (QLineEdit* f : window->findChildren<QLineEdit*>())
        c->controls << f;
    Calc* raw = c.get();
    c->connections << QObject::connect(c->calc, &QPushButton::clicked, c->calc, [raw] { ++raw->calcClicks; });
    // Destroys the former Calc, if there is one, and with it the connections to the former window.
    m_calc = std::move(c);
}

void Soak::settle()
{
    // The run's event loop between two user events, and the deletes it does.
    QCoreApplication::processEvents();
    // processEvents() called from outside a running event loop can leave deleteLater() requests
    // waiting. Without this line a closed window could linger, its QPointer stay set and run()
    // still take it for open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool Soak::activate()
{
    // With no calculator open there is nothing to activate, which counts as success.
    if (!m_calc || m_calc->window->isActiveWindow())
        return true;
    // An event may leave another window active, such as the bet text window. The calculator must
    // be active again before the next event, because the keys go to the widget that has the focus.
    m_calc->window->activateWindow();
    return check(QTest::qWaitForWindowActive(m_calc->window), u"calculator does not become active"_s);
}

// Returns a list and not just one window, so that a switch that left the former calculator open
// shows up as a count of 2.
QList<mamekazoe::CalculatorPage*> Soak::openCalculators() const
{
    QList<mamekazoe::CalculatorPage*> open;
    if (mamekazoe::CalculatorPage* w = openFrmMain())
        open << w;
    if (mamekazoe::CalculatorPage* w = openFrmMulti())
        open << w;
    if (mamekazoe::CalculatorPage* w = openFrmFormation())
        open << w;
    return open;
}

// Null when the focus is on a button, in another window or nowhere, so callers need not tell these
// cases apart.
QLineEdit* Soak::focusedField() const
{
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return field && m_calc && m_calc->window && m_calc->window->isAncestorOf(field) ? field : nullptr;
}

void Soak::typeIntoField()
{
    QLineEdit* field = focusedField();
    if (!field) {
        field = pick(2) ? m_calc->countField : m_calc->amount;
        m_action = u"click %1, "_s.arg(field->objectName());
        QTest::mouseClick(field, Qt::LeftButton);
        // Leaving a field can make the program refuse its text and take the focus back. The event
        // then ends as a mere click, and nothing is typed into the wrong field.
        if (focusedField() != field)
            return; // sent back to the field it left
    }
    const QString text = typedText(m_rng);
    // Two times in three the old text is selected first, so the new text replaces it. Otherwise it
    // goes in at the cursor and mixes with what is there.
    if (pick(3))
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    m_action += u"type \"%1\" into %2"_s.arg(text.left(60), field->objectName());
    typeText(field, text);
}

void Soak::paste()
{
    QLineEdit* field = focusedField();
    // Returns with the action still empty, so an event without a focused field leaves no trace in
    // the recent list.
    if (!field)
        return;
    const bool big = pick(8) == 0;
    QString text;
    if (m_copied && pick(2)) {
        text = QGuiApplication::clipboard()->text(); // the bet text copied from its window
    } else {
        text = big ? bigText(m_rng) : typedText(m_rng);
        QGuiApplication::clipboard()->setText(text);
    }
    stats.bigPastes += big;
    // Pastes one on another would grow without end.
    if (pick(2) || field->text().size() > 150000)
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Worked out before the key is sent, while selection and cursor are still known. With 12 in
    // the amount field and the cursor at its end, pasting 345 gives 12345, which fits the limit of
    // 5; pasting 3456 gives six characters, and the field must still read 12 afterwards.
    QString expected = field->text();
    if (field->hasSelectedText())
        expected.replace(field->selectionStart(), field->selectedText().size(), text);
    else
        expected.insert(field->cursorPosition(), text);
    // The text before is read after the select-all key, which changes the selection but not the
    // text.
    m_paste = Paste{field, field->text(), expected};
    m_action = u"paste %1 chars \"%2…\" into %3"_s.arg(text.size()).arg(text.left(24), field->objectName());
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

void Soak::editKey()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char16_t* name;
    };
    // Tab and Backtab stand here twice, so each comes up 2 times in 15. Focus moves matter most to
    // the checks on leaving a field. Space on the calculation button clicks it, and calcClicks
    // counts that.
    static const Key keys[] = {
        {Qt::Key_Backspace, Qt::NoModifier, u"Backspace"}, {Qt::Key_Delete, Qt::NoModifier, u"Delete"},
        {Qt::Key_Home, Qt::NoModifier, u"Home"},           {Qt::Key_End, Qt::NoModifier, u"End"},
        {Qt::Key_Left, Qt::NoModifier, u"Left"},           {Qt::Key_Right, Qt::NoModifier, u"Right"},
        {Qt::Key_Up, Qt::NoModifier, u"Up"},               {Qt::Key_Down, Qt::NoModifier, u"Down"},
        {Qt::Key_Space, Qt::NoModifier, u"Space"},         {Qt::Key_A, Qt::ControlModifier, u"Ctrl+A"},
        {Qt::Key_Z, Qt::ControlModifier, u"Ctrl+Z"},       {Qt::Key_Tab, Qt::NoModifier, u"Tab"},
        {Qt::Key_Backtab, Qt::ShiftModifier, u"Backtab"},  {Qt::Key_Tab, Qt::NoModifier, u"Tab"},
        {Qt::Key_Backtab, Qt::ShiftModifier, u"Backtab"},
    };
    const Key& k = keys[pick(int(std::size(keys)))];
    m_action = QString::fromUtf16(k.name) + u" on "_s + focus->objectName();
    QTest::keyClick(focus, k.key, k.mods);
}

void Soak::enter()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    static const std::array<Qt::KeyboardModifiers, 6> mods = {
        Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::KeypadModifier,
        Qt::ShiftModifier | Qt::ControlModifier};
    // Return and the keypad's Enter are different keys in Qt. Both, with any of the six sets of
    // modifiers, are expected to calculate.
    const Qt::Key key = pick(2) ? Qt::Key_Return : Qt::Key_Enter;
    const Qt::KeyboardModifiers m = mods[pick(int(mods.size()))];
    m_action = u"%1 (modifiers %2) on %3"_s.arg(key == Qt::Key_Return ? u"Return"_s : u"Enter"_s)
                   .arg(int(m), 0, 16)
                   .arg(focus->objectName());
    // Enter in a field, or on a box of the formation window, calculates;
    // on 計算！ it clicks, which the click count sees.
    const bool box = m_calc->kind == Kind::Formation && qobject_cast<QCheckBox*>(focus) &&
                     m_calc->window->isAncestorOf(focus);
    // Set before the key is sent, from the place of the focus at that moment, since the
    // calculation itself may move the focus.
    if (focusedField() || box)
        m_enterCalculations = 1;
    QTest::keyClick(focus, key, m);
}

void Soak::clickSomething()
{
    QList<QWidget*> visible;
    // Counts of the formation window take a bet type and ticks in every
    // column: clicks there go mostly to those, and to the select-all boxes
    // that fill a column at once.
    const int formation = m_calc->kind == Kind::Formation ? 1 + pick(8) : 0;
    for (QWidget* w : m_calc->controls) {
        if (!w->isVisible())
            continue;
        const QString name = w->objectName();
        const bool all = name.startsWith(u"Chk全選択"_s);
        const bool box = name.startsWith(u"Chk馬"_s);
        if (formation <= 1 || (formation == 2 && (name.startsWith(u"Opt式別"_s) || w == m_calc->calc)) || (formation <= 4 && all) ||
            (formation > 4 && box))
            visible << w;
    }
    QWidget* target = visible[pick(int(visible.size()))];
    // Disabled controls stay in the draw, to show that clicking them changes nothing the checks
    // can see. The text is put together before the click, which may close or alter the window.
    m_action = u"click "_s + target->objectName() + (target->isEnabled() ? u""_s : u" (disabled)"_s);
    clickControl(target);
}

void Soak::menu()
{
    QAction* action = nullptr;
    // Two draws in seven switch the calculator, three flip the bet text switch and two open the
    // About window.
    switch (pick(7)) {
    case 0: case 1:
        action = m_calc->switches[pick(2)];
        m_switchTo = targetOf(action->objectName());
        break;
    case 2: case 3: case 4:
        action = m_calc->copyPaste;
        // Only the switch flips here. The expected bet text window stays as it was, so turning the
        // switch off must neither close an open window nor change its text.
        m_clipOn = !m_clipOn;
        break;
    default:
        action = m_calc->version;
        m_versionEvent = true;
        break;
    }
    m_action = u"menu "_s + action->objectName();
    // Comes after the notes, as the item takes effect within this call. For the version item,
    // m_closer closes the modal window that appears.
    action->trigger();
}

void Soak::clipBoardWindow()
{
    // Null when the window is not open; the event then does nothing.
    mamekazoe::FrmClipBoard* clip = openFrmClipBoard();
    if (!clip)
        return;
    // Two times in three the window is closed. With no calculator left, that is what lets the walk
    // come to an end and start up again.
    if (pick(3)) {
        m_action = u"close the bet text window"_s;
        clip->close();
        m_clipWindow.reset();
        return;
    }
    // Select and copy, as the user does; the next paste may bring it back.
    m_action = u"copy from the bet text window"_s;
    auto* box = child<QPlainTextEdit>(clip, u"TxtClipBoard"_s);
    // The click gives the text box the focus before the two shortcuts are sent. The calculator
    // gets it back in activate().
    QTest::mouseClick(box->viewport(), Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    m_copied = true;
    ++stats.copies;
}

void Soak::event()
{
    // The notes of the last event must go first, or checkInvariants() would demand its switch,
    // About window or calculation again.
    m_action.clear();
    m_switchTo.reset();
    m_versionEvent = false;
    m_enterCalculations = 0;
    m_paste.reset();

    // Looks at visible windows rather than at m_calc, because an open bet text window keeps the
    // program running after its calculator has closed.
    bool anyVisible = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        anyVisible |= w->isVisible();
    if (!anyVisible) {
        // The run ended with its last window; a new one starts.
        m_action = u"start up"_s;
        Windows::startUp();
        // A fresh start is expected to have the bet text switch off, no bet text window, and the
        // box calculator on show. Switching calculators, by contrast, leaves the first two as they
        // are.
        m_clipOn = false;
        m_clipWindow.reset();
        m_copied = false;
        m_calcExpected = true;
        m_switchTo = Kind::Box;
        ++stats.restarts;
        return;
    }
    // The calculator was closed while the bet text window is still there. Events keep going to
    // that window until one closes it, and the next event starts the program again.
    if (!m_calc) {
        clipBoardWindow();
        return;
    }
    // Typing, pasting, keys, Enter, clicks, menus, closing.
    switch (m_calc->kind == Kind::Formation ? m_formationKinds(m_rng) : m_kinds(m_rng)) {
    case 0: typeIntoField(); break;
    case 1: paste(); break;
    case 2: editKey(); break;
    case 3: enter(); break;
    case 4: clickSomething(); break;
    case 5: menu(); break;
    case 6:
        // The other four times in five nothing happens, which keeps closings rare without a
        // smaller weight in the table. After a close, m_calcExpected stays false until the next
        // start.
        if (pick(5) == 0) {
            m_action = u"close the "_s + kindName(m_calc->kind) + u" window"_s;
            m_calc->window->close();
            m_calcExpected = false;
        }
        break;
    default: clipBoardWindow(); break;
    }
}

// Reads the inputs from the window as they stand after the event, runs them through the model and
// compares both labels. That holds because a calculation is expected to leave its own inputs
// alone. It also moves m_clipWindow on to the text this calculation should have written.
bool Soak::checkCalculation()
{
    Calc& c = *m_calc;
    const QString amount = c.amount->text();
    const QString count = c.countField->text();
    const auto ctx = [&] {
        return u"%1, bet type %2, count field \"%3\", amount \"%4\": shows \"%5\" \"%6\""_s
            .arg(kindName(c.kind))
            .arg(c.betType())
            .arg(count.left(40), amount, c.ans->text(), c.total->text());
    };
    std::optional<QString> clipText;
    models::Results expected;
    switch (c.kind) {
    case Kind::Box: {
        const int family = c.betType();
        expected = models::results(models::boxCount(family, count), amount);
        stats.priced += expected.priced;
        stats.pricedBy[int(c.kind)] += expected.priced;
        // Without a total, or with the switch off, clipText stays empty, and the bet text window
        // must go on showing what it had.
        if (expected.priced && m_clipOn)
            clipText = models::boxBetText(family, count, amount) + u"\n\n"_s + expected.count + u"    "_s +
                       expected.total;
        break;
    }
    case Kind::Multi: {
        models::Multi m;
        m.betType = c.betType();
        m.axis = c.axes[0]->isChecked() ? 0 : 1;
        m.multi = c.multi->isChecked();
        m.horses = count;
        m.amount = amount;
        m.clipEnabled = m_clipOn;
        // A refused count must leave both labels as the last accepted calculation set them. For a
        // window that has not calculated yet, that is the empty Results it began with.
        if (!m.calculate()) {
            ++stats.refused;
            expected = c.shown;
            break;
        }
        expected = {m.count, m.total, m.total.endsWith(u'円')};
        stats.priced += expected.priced;
        stats.pricedBy[int(c.kind)] += expected.priced;
        c.shown = expected;
        if (m.clipOpen)
            clipText = m.clipWindowText;
        break;
    }
    case Kind::Formation: {
        // Taken by reference, since the model carries its number over from earlier size texts and
        // a fresh one would lose it. The ticks are read from the real boxes each time, so clicks
        // on them need no tracking.
        models::Formation& f = c.formation;
        f.betType = c.betType();
        f.size = count;
        f.amount = amount;
        f.clipOn = m_clipOn;
        // Cleared first, so that a value found after calculate() can only be the text of this
        // calculation.
        f.clipWindow.reset();
        for (int col = 0; col < 3; ++col)
            for (int k = 1; k <= 18; ++k)
                f.ticks[col][k] = c.boxes[col][k]->isChecked();
        f.calculate();
        expected = {f.count, f.total, f.total.endsWith(u'円')};
        // A count such as 12点 adds one for its bet type. 0点 adds none, nor does a text without 点.
        stats.formationTickets[f.betType] += f.count.endsWith(u'点') && f.count != u"0点"_s;
        stats.priced += expected.priced;
        stats.pricedBy[int(c.kind)] += expected.priced;
        clipText = f.clipWindow;
        break;
    }
    }
    ++stats.calculations;
    if (!check(c.ans->text() == expected.count && c.total->text() == expected.total,
               ctx() + u", model \"%1\" \"%2\""_s.arg(expected.count, expected.total)))
        return false;
    // m_clipWindow changes only when a text was written, as an earlier window outlives
    // calculations that write none.
    if (clipText)
        m_clipWindow = clipText;
    // The box and multi windows hand the focus to the count field.
    if (c.kind != Kind::Formation && !check(QApplication::focusWidget() == c.countField, ctx() + u", focus"_s))
        return false;
    return true;
}

// Checks the state of the windows first, as the later parts read through m_calc and need it to
// match the window on show. The calculations come near the end, and they update the model that
// run() then compares with the bet text window.
bool Soak::checkInvariants(const QList<QPair<QString, QString>>& messages)
{
    const QList<mamekazoe::CalculatorPage*> open = openCalculators();
    // After a close the right count is 0, and it stays so until the program has started again.
    if (!check(open.size() == (m_calcExpected ? 1 : 0), u"%1 calculators open"_s.arg(open.size())))
        return false;
    if (m_calcExpected) {
        const QString name = open[0]->objectName();
        if (!check(open[0] == m_calc->window.data() && open[0]->isVisible(), name + u" is not the one on show"_s))
            return false;
        if (m_switchTo && !check(m_calc->kind == *m_switchTo, u"switched to "_s + name))
            return false;
    }
    // Apart from the current calculator and the bet text window, no top-level window may be
    // visible. This finds windows that a switch or a close left behind.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        const bool known = (m_calc && m_calc->window && w == m_calc->window->window()) || w == openFrmClipBoard();
        if (!check(known, u"stray window "_s + w->objectName() + u" "_s + QString::fromLatin1(w->metaObject()->className())))
            return false;
    }

    // The About window comes for the version item only, modal over its calculator, and goes.
    if (!check(QApplication::activeModalWidget() == nullptr, u"a modal window is left"_s))
        return false;
    // The item must have brought exactly one modal window, with the right name, title and parent.
    // After any other event the list must be empty.
    if (m_versionEvent) {
        const bool about = m_closedModals.size() == 1 && m_closedModals[0].name == u"FrmVersion"_s &&
                           m_closedModals[0].title == u"バージョン情報"_s && m_closedModals[0].owner == m_calc->window->window();
        if (!check(about, u"%1 modal windows closed"_s.arg(m_closedModals.size())))
            return false;
        ++stats.versions;
    } else if (!check(m_closedModals.isEmpty(), u"a modal window came: "_s + m_closedModals.value(0).name)) {
        return false;
    }
    if (m_calc && !check(m_calc->window->findChildren<mamekazoe::FrmVersion*>().isEmpty(), u"About window kept"_s))
        return false;

    if (!check(Module1::ClipEnabled() == m_clipOn, u"bet text switch"_s))
        return false;
    if (m_calc && !check(m_calc->copyPaste->isChecked() == m_clipOn, u"bet text menu item"_s))
        return false;

    // Messages: known ones, from a focus move or a calculation only.
    static const QList<QPair<QString, QString>> known = {
        {u"エラー"_s, models::kAmountMessage},
        {u"エラー"_s, models::kSizeMessage},
        {u"入力エラー"_s, models::kBoxSizeMessage},
    };
    // Button clicks and Enter are counted separately and added here. Each calculation gets its own
    // comparison below.
    const int calculations = m_calc ? m_calc->calcClicks + m_enterCalculations : 0;
    for (const auto& m : messages)
        if (!check(known.contains(m), u"message %1: %2"_s.arg(m.first, m.second)))
            return false;
    if (!check(messages.size() <= 2, u"%1 messages"_s.arg(messages.size())))
        return false;
    if (!messages.isEmpty() && !check(m_focusMoves > 0 || calculations > 0, u"message without a focus move"_s))
        return false;

    // What follows needs a calculator. Having none is right only after the soak closed it.
    if (!m_calc)
        return check(!m_calcExpected, u"no calculator"_s);
    Calc& c = *m_calc;
    for (QLineEdit* field : {c.countField, c.amount}) {
        const int limit = c.limit(field);
        if (!check(limit == 0 || field->text().size() <= limit,
                   u"%1 holds %2 chars"_s.arg(field->objectName()).arg(field->text().size())))
            return false;
    }
    // Fields with a limit refuse a paste that does not fit, whole.
    if (m_paste && c.limit(m_paste->field) > 0 && m_paste->expected.size() > c.limit(m_paste->field) &&
        !check(m_paste->field->text() == m_paste->before, u"a paste that does not fit changed the field"_s))
        return false;
    switch (c.kind) {
    case Kind::Box:
        // The cast relies on the kind that attach() took from the window's name.
        if (!check(static_cast<mamekazoe::FrmMain*>(c.window.data())->selType() == c.betType(), u"SelType"_s))
            return false;
        break;
    // For bet type 1 the second axis button must be enabled. For bet type 0 it must be disabled
    // and the first one checked, so a choice of two axes cannot survive the change of bet type.
    case Kind::Multi:
        // 馬単 has one axis horse only.
        if (!check(c.betType() == 1 ? c.axes[1]->isEnabled() : !c.axes[1]->isEnabled() && c.axes[0]->isChecked(),
                   u"axis buttons"_s))
            return false;
        break;
    case Kind::Formation:
        // Compared after every event and not just after calculations, so a wrong step in following
        // the size text shows at the event that caused it.
        if (!check(static_cast<mamekazoe::FrmFormation*>(c.window.data())->num馬() == c.formation.num馬,
                   u"Num馬 %1, model %2"_s.arg(static_cast<mamekazoe::FrmFormation*>(c.window.data())->num馬())
                       .arg(c.formation.num馬)))
            return false;
        break;
    }
    const int multiRefusals = int(std::count(messages.begin(), messages.end(),
                                             QPair<QString, QString>{u"エラー"_s, models::kSizeMessage}));
    for (int i = 0; i < calculations; ++i) {
        // The rise in the refused count tells whether the model refused this calculation. In the
        // multi window that must agree with whether the horse count message came, so neither a
        // silent refusal nor a needless message passes.
        const long long refusedBefore = stats.refused;
        if (!checkCalculation())
            return false;
        if (c.kind == Kind::Multi &&
            !check((stats.refused > refusedBefore) == (multiRefusals > 0), u"refusal and its message"_s))
            return false;
    }
    // In the multi window this message belongs to calculations alone; leaving a field must not
    // bring it.
    if (c.kind == Kind::Multi && calculations == 0 && !check(multiRefusals == 0, u"horse count message"_s))
        return false;
    c.calcClicks = 0;
    return true;
}

// Each turn runs in a fixed order: note the state, act, settle, follow the windows, activate,
// check. The walk stops at the first failure, as the model could not be trusted to match after it.
QString Soak::run(long long events)
{
    for (m_event = 0; m_event < events && m_failure.isEmpty(); ++m_event) {
        // Marks the end of the log, so that just the messages of this event are judged.
        const qsizetype before = m_log.messages.size();
        m_focusMoves = 0;
        m_closedModals.clear();
        if (m_calc) {
            m_calc->calcClicks = 0;
            if (m_calc->kind == Kind::Formation)
                for (int col = 0; col < 3; ++col)
                    m_allsBefore[col] = m_calc->alls[col]->isChecked();
        }
        // Kept to compare addresses after the event. The window may be deleted by then, so it must
        // not be followed.
        const mamekazoe::CalculatorPage* windowBefore = m_calc ? m_calc->window.data() : nullptr;
        event();
        if (!m_action.isEmpty()) {
            m_recent << u"%1 %2"_s.arg(m_event).arg(m_action.left(120));
            if (m_recent.size() > 12)
                m_recent.removeFirst();
        }
        settle();

        // Follow the windows: a switch or a start brings a new calculator,
        // a close takes it away.
        if (m_calc && !m_calc->window)
            m_calc.reset();
        // Read again after the settling, when closed windows are gone. More than one open
        // calculator is not attached; checkInvariants() reports it.
        const QList<mamekazoe::CalculatorPage*> open = openCalculators();
        if (open.size() == 1 && (!m_calc || m_calc->window != open[0])) {
            attach(open[0]);
            ++stats.switches;
        }
        // Done before the messages are gathered, because giving the focus back can itself cause a
        // focus move and a message, and both belong to this event.
        if (!activate())
            break;

        QList<QPair<QString, QString>> messages;
        for (qsizetype i = before; i < m_log.messages.size(); ++i)
            messages.append({m_log.messages[i].title, m_log.messages[i].text});
        stats.messages += messages.size();
        if (!checkInvariants(messages))
            break;
        // A select-all box that changed leaves its column alike up to Num馬.
        if (m_calc && m_calc->kind == Kind::Formation && m_calc->window == windowBefore) {
            // Only a box that changed in this event is looked at, since single ticks may differ
            // from an older select-all. With a number of 5, boxes 1 to 5 must match it, and boxes
            // 6 to 18 are not checked.
            for (int col = 0; col < 3; ++col) {
                const bool all = m_calc->alls[col]->isChecked();
                if (all == m_allsBefore[col])
                    continue;
                for (int k = 1; k <= m_calc->formation.num馬; ++k)
                    if (!check(m_calc->boxes[col][k]->isChecked() == all,
                               u"Chk全選択%1 %2, box %3 not"_s.arg(col + 1).arg(all).arg(k)))
                        break;
            }
            if (!m_failure.isEmpty())
                break;
        }
        // Must follow checkInvariants(), where a calculation sets the text expected here. Once
        // both sides agree that the window is open, reading the optional in the next check is
        // valid.
        mamekazoe::FrmClipBoard* clip = openFrmClipBoard();
        if (!check(bool(clip) == m_clipWindow.has_value(), u"bet text window open: %1"_s.arg(bool(clip))))
            break;
        if (clip && !check(clip->isVisible() && clip->text() == *m_clipWindow,
                           u"bet text window shows \"%1\", model \"%2\""_s.arg(clip->text(), *m_clipWindow)))
            break;
        // The clipboard is compared right after the copy only, as a later paste event may put its
        // own text there.
        if (m_copied && clip && m_action == u"copy from the bet text window"_s &&
            !check(QGuiApplication::clipboard()->text() == clip->text(), u"copied \"%1\""_s.arg(
                                                                              QGuiApplication::clipboard()->text())))
            break;
    }
    return m_failure;
}
} // namespace

class TstSoak : public QObject {
    Q_OBJECT
    static inline QtMessageHandler s_previousHandler = nullptr;

private slots:
    // The handler drops this one warning and hands on everything else. It captures nothing, as a
    // message handler must be a plain function pointer, so the former handler is kept in a static
    // member.
    void initTestCase()
    {
        // The offscreen platform says so at every bet text window shown.
        s_previousHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type != QtWarningMsg || text != u"This plugin does not support raise()"_s)
                s_previousHandler(type, context, text);
        });
    }
    // Puts the former handler back, so messages after the test do not pass through the filter.
    void cleanupTestCase() { qInstallMessageHandler(s_previousHandler); }
    void init() { beginUiTest(); }
    void cleanup() { endUiTest(); }

    void soak()
    {
        const Settings s = settings();
        QElapsedTimer clock;
        clock.start();
        Soak soak(s.seed);
        const QString failure = soak.run(s.events);
        const Soak::Stats& n = soak.stats;
        // The figures are printed before the verdict, so a failed run shows its seed and how far
        // it got. Running again with that seed and at least as many events is the way to repeat
        // it.
        qInfo("soak: seed %u, %lld events, %.1f s, peak RSS %s", s.seed, s.events, clock.elapsed() / 1000.0,
              qPrintable(peakRss()));
        qInfo("soak: %lld calculations (%lld with a total, %lld refused), %lld About windows, %lld calculators "
              "loaded, %lld starts, %lld pastes of 100 KB, %lld copies, %lld messages",
              n.calculations, n.priced, n.refused, n.versions, n.switches, n.restarts, n.bigPastes, n.copies,
              n.messages);
        qInfo("soak: with a total: %lld box, %lld multi, %lld formation", n.pricedBy[0], n.pricedBy[1], n.pricedBy[2]);
        const auto& f = n.formationTickets;
        qInfo("soak: formation counts above 0 by bet type: %lld %lld %lld %lld %lld", f[0], f[1], f[2], f[3], f[4]);
        QVERIFY2(failure.isEmpty(), qPrintable(u"seed %1: "_s.arg(s.seed) + failure));
        // The walk reached what it is meant to soak.
        if (s.events >= 5000) {
            // Rare events, such as a restart, may well not come up in a short run, so these
            // minimums apply from 5000 events on.
            QVERIFY(n.priced > 50);
            for (long long priced : n.pricedBy)
                QVERIFY(priced > 0);
            for (long long counted : n.formationTickets)
                QVERIFY(counted > 0);
            QVERIFY(n.refused > 0);
            QVERIFY(n.versions > 0);
            QVERIFY(n.restarts > 0);
            QVERIFY(n.bigPastes > 0);
            QVERIFY(n.copies > 0);
        }
    }
};

// The environment is read first and the arguments after it, so an option on the command line wins.
// Text that is not a number reads as 0, and 0 events is an empty walk.
int main(int argc, char** argv)
{
    Settings& s = settings();
    if (const char* v = std::getenv("MAMEKAZOE_SOAK_EVENTS"))
        s.events = std::atoll(v);
    if (const char* v = std::getenv("MAMEKAZOE_SOAK_SEED"))
        s.seed = unsigned(std::strtoul(v, nullptr, 10));
    // The soak's own options are taken out here, because QTest stops at options it does not know.
    // All others, such as the name of a test function, pass through.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--events="))
            s.events = a.mid(9).toLongLong();
        else if (a.startsWith("--seed="))
            s.seed = a.mid(7).toUInt();
        else
            args.push_back(argv[i]);
    }
    // Counted before the closing null pointer is added, since argc leaves it out while argv must
    // end with it. QApplication keeps a reference to n and may lower it when it removes its own
    // options, so n and args must outlive app.
    int n = int(args.size());
    args.push_back(nullptr);
    QApplication app(n, args.data());
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TstSoak test;
    return QTest::qExec(&test, n, args.data());
}

#include "tst_soak.moc"
