// Seeded random use of the multi window: option clicks, ticks, texts, keys
// and clicks in any order. A model of the window, written apart from it,
// follows every step: after each one the controls, the messages, the results
// and the bet text must be what the model says. Counts come from listing the
// ordered tickets of the mode one by one.
#include "models.h"
#include "randomuse.h"

#include "core/numbers.h"
#include "ui/frmclipboard.h"
#include "ui/frmmulti.h"
#include "ui/windows.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;
namespace Windows = mamekazoe::Windows;

namespace {
using models::amountPasses;
using models::kAmountMessage;
using Mode = models::MultiMode;
const QString& kHorseMessage = models::kSizeMessage;

// Typed key by key: keys past a field's limit are refused one by one, so
// a longer text stands at its first characters.
const QStringList kHorseTexts = {u""_s,   u"0"_s,  u"1"_s,  u"2"_s,  u"5"_s,  u"10"_s, u"15"_s,
                                 u"16"_s, u"17"_s, u"18"_s, u"１６"_s, u"１７"_s, u"2.5"_s, u"ab"_s,
                                 u"-1"_s, u"123"_s, u".5"_s, u"17."_s, u"1e"_s, u"１"_s};
// Two of these are longer than the five characters the field holds: "12345678" stands at "12345"
// and "１２３４５６" at "１２３４５". In the horse texts three are cut at two: "2.5" to "2.", "123" to "12"
// and "17." to "17".
const QStringList kAmountTexts = {u"100"_s,   u"200"_s, u"99000"_s, u"50"_s,  u"99"_s,        u"99001"_s,
                                  u"abc"_s,   u""_s,    u"3e6"_s,   u"151.5"_s, u"２００"_s, u"1e9"_s,
                                  u"-100"_s,  u"0100"_s, u"12345678"_s, u"１２３４５６"_s};

using Model = models::Multi;
} // namespace

// Every row replays one seeded walk. The walk takes two lambdas that share the model and a few
// locals: act does one random thing to the window and mirrors it in the model, then checkStep
// finishes the model's side and compares the two.
class TstFrmMultiRandom : public QObject {
    Q_OBJECT

private slots:
    void init() { beginUiTest(); }
    void cleanup() { endUiTest(); }

    // A listed seed must also meet the coverage checks at the end of randomUse(), so a seed whose
    // walk skips a mode or never gets a refusal cannot stand here.
    void randomUse_data()
    {
        // Seed 6 never counts with two axis horses in its walk.
        RandomUse::seedRows({1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12});
    }
    void randomUse()
    {
        QFETCH(unsigned, seed);
        RandomUse r(seed);
        mamekazoe::FrmMulti* w = Windows::frmMulti();
        // Steps read QApplication::focusWidget() and send keys there, so the window has to be
        // active before the walk starts.
        QVERIFY(showActive(w));
        auto* horses = child<QLineEdit>(w, u"TxtNum馬"_s);
        auto* amount = child<QLineEdit>(w, u"Txt金額"_s);
        auto* multi = child<QCheckBox>(w, u"Chkマルチ"_s);
        auto* calc = child<QPushButton>(w, u"CmdCalc"_s);
        auto* ans = child<QLabel>(w, u"LblAns"_s);
        auto* total = child<QLabel>(w, u"Lbl総額"_s);
        auto* copyPaste = child<QAction>(w, u"MnuCopyPaste"_s);
        // The array index is the value the model keeps: betTypes[1] is checked when m.betType is
        // 1, and 1 - m.betType finds its partner. The same holds for axes.
        const std::array<QRadioButton*, 2> betTypes = {child<QRadioButton>(w, u"Optマルチ(0)"_s),
                                                       child<QRadioButton>(w, u"Optマルチ(1)"_s)};
        const std::array<QRadioButton*, 2> axes = {child<QRadioButton>(w, u"Opt軸数(0)"_s),
                                                   child<QRadioButton>(w, u"Opt軸数(1)"_s)};

        // Nothing is read from the window into the model, so its default state must equal that of
        // a freshly shown window. Every later change comes from act or checkStep.
        Model m;
        // What a click or Space on a button does, once it gets through.
        const auto press = [&](QAbstractButton* button) -> bool {
            // A radio button that is already selected changes nothing when pressed again, so the
            // model is told only of a real change.
            for (int i = 0; i < 2; ++i) {
                if (button == betTypes[i] && m.betType != i)
                    m.betTypeSelected(i);
                if (button == axes[i] && m.axis != i)
                    m.axisSelected(i);
            }
            if (button == multi)
                m.multi = !m.multi;
            // True means that the press starts a calculation. The model is not run here; checkStep
            // does that once for the step.
            return button == calc;
        };

        // These counters live across the whole walk and are judged after it. They show that the
        // steps reached the cases worth checking, since a walk without any calculation would agree
        // with the model too easily.
        int calculations = 0;
        int refusals = 0;
        std::array<int, 3> perMode{};
        int filled = 0;
        // What a step's action leaves for its check.
        bool leavingBadAmount = false;
        QStringList expected; // the messages of this step, in order
        bool calculating = false;
        QString action;
        const auto act = [&](const RandomUse::Step& step) {
            // Worked out before the action, from the focus and amount the step started with.
            // Typing replaces m.amount further down, and the window judges the text that stood
            // there when the focus left.
            leavingBadAmount = step.focusBefore == amount && !amountPasses(m.amount);
            expected.clear();
            calculating = false;
            action.clear();

            switch (r.pick(10)) {
            case 0:
            case 1: {
                // One value of five goes to the multi box; the other four are split between the
                // bet types and the axis counts.
                QAbstractButton* button = r.pick(5) == 0 ? static_cast<QAbstractButton*>(multi)
                                          : r.pick(2)      ? static_cast<QAbstractButton*>(betTypes[r.pick(2)])
                                                           : static_cast<QAbstractButton*>(axes[r.pick(2)]);
                action = u"click "_s + button->objectName();
                const bool enabled = button->isEnabled();
                QTest::mouseClick(button, Qt::LeftButton);
                // Opt軸数(1) can be disabled. A click on it then moves no focus and selects nothing,
                // so neither a message nor a model change may follow.
                if (!enabled)
                    break;
                // The press moves the focus and the amount check reports at
                // once; the recorded message returns at once too, so the click
                // goes on (a real box would take the release).
                if (leavingBadAmount)
                    expected << kAmountMessage;
                calculating = press(button);
                break;
            }
            case 2: {
                QLineEdit* field = r.pick(2) ? horses : amount;
                action = u"click "_s + field->objectName();
                // No message is noted here even if this leaves a bad amount. Whether the focus
                // really moved is known only afterwards, so checkStep adds it; clicking the amount
                // field while in it must report nothing.
                QTest::mouseClick(field, Qt::LeftButton);
                break;
            }
            case 3:
            case 4: {
                // Typing goes to the field in focus, and only when no field has it is one clicked
                // first. A bad amount is therefore never left by this step.
                auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                if (!field) {
                    field = r.pick(2) ? horses : amount;
                    QTest::mouseClick(field, Qt::LeftButton);
                }
                const bool isHorses = field == horses;
                const QStringList& texts = isHorses ? kHorseTexts : kAmountTexts;
                const QString text = texts[r.pick(int(texts.size()))];
                action = u"type \"%1\" into %2"_s.arg(text, field->objectName());
                // The old text must go first, or its characters would count against the field's
                // limit and the new keys would be refused.
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(field, Qt::Key_Delete);
                typeText(field, text);
                (isHorses ? m.horses : m.amount) = text.left(isHorses ? 2 : 5);
                break;
            }
            case 5:
                action = u"Tab"_s;
                if (r.pick(2))
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                else
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                break;
            case 6:
                // What has the focus decides the key: Enter in a field calculates, with or without
                // Shift, while a button gets Space. With anything else in focus the step does
                // nothing and is checked as such.
                if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
                    action = u"Enter in "_s + field->objectName();
                    QTest::keyClick(field, r.pick(2) ? Qt::Key_Return : Qt::Key_Enter,
                                    r.pick(2) ? Qt::ShiftModifier : Qt::NoModifier);
                    calculating = true;
                } else if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget())) {
                    action = u"Space on "_s + button->objectName();
                    QTest::keyClick(button, Qt::Key_Space);
                    calculating = press(button);
                }
                break;
            case 7:
                action = u"click CmdCalc"_s;
                QTest::mouseClick(calc, Qt::LeftButton);
                if (leavingBadAmount)
                    expected << kAmountMessage;
                // The click takes the focus before the calculation runs, so the order of messages
                // differs from Enter. With both fields bad, a click gives the amount message and
                // then the horse message; Enter in the amount field gives them the other way
                // round.
                calculating = true;
                break;
            case 8:
                action = u"switch"_s;
                copyPaste->trigger();
                // Only the switch flips. A bet text window that is already open stays open with
                // its text, and m.clipOpen is left alone.
                m.clipEnabled = !m.clipEnabled;
                break;
            case 9:
                if (RandomUse::closeBetTextWindow()) {
                    action = u"close bet text window"_s;
                    // Closing the window drops only the window: m.clipText stays, and
                    // Module1::ClipText() is still compared with it.
                    m.clipOpen = false;
                }
                break;
            }
            return true;
        };
        const auto checkStep = [&](const RandomUse::Step& step) {
            bool refused = false;
            if (calculating) {
                ++calculations;
                // Runs the model's calculation exactly once per calculating step and before any
                // comparison, because it sets the count, total and bet text compared below. It
                // returns false when the horse count is refused.
                refused = !m.calculate();
                refusals += refused;
                if (!refused)
                    ++perMode[int(m.mode())];
                if (!refused && m.clipEnabled && m.total.endsWith(u"円"_s))
                    ++filled;
                if (refused)
                    expected << kHorseMessage;
                // Enter in the amount field: the calculation itself moves the
                // focus on, to the horse count.
                if (leavingBadAmount && expected.indexOf(kAmountMessage) < 0)
                    expected << kAmountMessage;
            } else if (leavingBadAmount && QApplication::focusWidget() != amount && expected.isEmpty()) {
                // The focus left a bad amount without a calculation, as by Tab or a click on the
                // other field. An option click has already noted its message, and the isEmpty()
                // test keeps it from being expected twice.
                expected << kAmountMessage;
            }

            const QString context = u"seed %1 step %2 (%3): mode %4, multi %5, \"%6\", \"%7\""_s.arg(seed)
                                        .arg(step.number)
                                        .arg(action)
                                        .arg(int(m.mode()))
                                        .arg(m.multi)
                                        .arg(m.horses, m.amount);
            QStringList seen;
            // The log grows over the whole walk, so reading starts at the count taken before this
            // step. The lists are compared whole: an extra, absent or swapped message fails.
            for (qsizetype i = step.messagesBefore; i < r.log.messages.size(); ++i) {
                QVERIFY2(r.log.messages[i].title == u"エラー"_s, qPrintable(context));
                seen << r.log.messages[i].text;
            }
            QVERIFY2(seen == expected, qPrintable(context + u": messages "_s + seen.join(u" | "_s)));

            QVERIFY2(betTypes[m.betType]->isChecked() && !betTypes[1 - m.betType]->isChecked(), qPrintable(context));
            QVERIFY2(axes[m.axis]->isChecked() && !axes[1 - m.axis]->isChecked(), qPrintable(context));
            QVERIFY2(axes[1]->isEnabled() == m.axis2Enabled, qPrintable(context));
            QVERIFY2(multi->isChecked() == m.multi, qPrintable(context));
            QVERIFY2(horses->text() == m.horses, qPrintable(context + u": field "_s + horses->text()));
            QVERIFY2(amount->text() == m.amount, qPrintable(context));
            QVERIFY2(ans->text() == m.count, qPrintable(context + u": shows "_s + ans->text()));
            QVERIFY2(total->text() == m.total, qPrintable(context + u": shows "_s + total->text()));
            QVERIFY2(Module1::ClipText() == m.clipText, qPrintable(context + u": ClipText "_s + Module1::ClipText()));
            QVERIFY2(copyPaste->isChecked() == m.clipEnabled, qPrintable(context));
            // Null when no bet text window is open, which must agree with m.clipOpen. Its text is
            // compared only when there is one.
            mamekazoe::FrmClipBoard* clip = openFrmClipBoard();
            QVERIFY2(bool(clip) == m.clipOpen, qPrintable(context));
            if (clip)
                QVERIFY2(clip->text() == m.clipWindowText, qPrintable(context + u": window "_s + clip->text()));
            if (calculating) {
                // Accepted or refused, a calculation ends with the horse count in focus and all of
                // it selected, so the next typing replaces it. An empty field passes, as both
                // texts are empty.
                QVERIFY2(QApplication::focusWidget() == horses, qPrintable(context));
                QVERIFY2(horses->selectedText() == horses->text(), qPrintable(context));
            }
        };
        // A failed check inside a lambda returns from that lambda only, so the result of the walk
        // is tested here. The coverage counts below are judged only for a walk that went through.
        if (!r.walk(w, 500, act, checkStep))
            return;
        // The walk reached what it is meant to check.
        QVERIFY(calculations > 50);
        QVERIFY(refusals > 0);
        // Each of the three modes must have had an accepted calculation; refused ones are not
        // counted in perMode.
        QVERIFY(perMode[0] > 0 && perMode[1] > 0 && perMode[2] > 0);
        // At least one calculation ran with the switch on and a total in 円, so the bet text checks
        // met more than the switched-off state.
        QVERIFY(filled > 0);
    }
};

QTEST_MAIN(TstFrmMultiRandom)
#include "tst_frmmulti_random.moc"
