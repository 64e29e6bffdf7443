// Seeded random use of the formation window: bet types, field sizes typed
// key by key, ticks, select-all boxes, amounts, Enter and 計算！ in any
// order. A model written here follows every step: the ticks, the field size
// in force, the boxes shown, the messages, and after every calculation the
// count, the total and the bet text, counted by plain enumeration.
#include "models.h"
#include "randomuse.h"

#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/windows.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <set>

using namespace Qt::Literals::StringLiterals;
namespace Windows = mamekazoe::Windows;

namespace {
// Texts typed key by key, so their prefixes are typed too ("17." on the way
// to "17.5", "1e" on the way to "1e9").
const QStringList kFieldSizes = {u"2"_s,  u"3"_s,   u"5"_s,   u"7"_s,    u"8"_s,   u"9"_s,  u"10"_s, u"12"_s,
                                 u"13"_s, u"16"_s,  u"18"_s,  u"1"_s,    u"0"_s,   u"19"_s, u"20"_s, u"120"_s,
                                 u"30"_s, u"45"_s,  u"90"_s,
                                 u"2.5"_s, u"8.5"_s, u"9.5"_s, u"17.5"_s, u"0.4"_s, u"-3"_s, u"abc"_s, u""_s};
// The amount is typed key by key too, but its prefixes only change the model's text: the model
// handles each key for the field size alone. A refused amount matters when the focus leaves the
// field or a calculation runs.
const QStringList kAmounts = {u"100"_s, u"150"_s,  u"99000"_s, u"50"_s,  u"0"_s,   u"abc"_s, u""_s,
                              u"150.5"_s, u"1e9"_s, u"5e5"_s,   u"9e9"_s, u"-150"_s, u"0100"_s, u"99999"_s};

using models::kAmountMessage;
using models::kSizeMessage;
using Model = models::Formation;

// Clicks the box mark itself. QTest::mouseClick without a position hits the centre of the widget,
// and a check box ignores clicks beyond its mark and label, so a wide box with a short label would
// stay unchanged.
void clickCheck(QCheckBox* check)
{
    QStyleOptionButton option;
    // Gives the style the widget's own rectangle and state, so the mark comes back in the widget's
    // coordinates, as mouseClick expects.
    option.initFrom(check);
    const QRect mark = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, mark.center());
}
} // namespace

// Walks the real window and the model in lockstep. For each step, act performs one user action and
// predicts its effect, then checkStep compares the window, the messages and the bet text with the
// model. The two share the variables declared between them, so act has to clear those before it
// chooses an action.
class TstFrmFormationRandom : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every data row, so each seed has its own start and a
    // fresh model fits it.
    void init() { beginUiTest(); }
    void cleanup() { endUiTest(); }

    // Each seed is a row of its own. The choices below are drawn from that seed, so adding,
    // removing or reordering a draw changes the rest of the walk for every seed.
    void randomUse_data() { RandomUse::seedRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}); }
    void randomUse()
    {
        QFETCH(unsigned, seed);
        RandomUse r(seed);
        mamekazoe::FrmFormation* w = Windows::frmFormation();
        // Focus is predicted and checked below, and QApplication::focusWidget() is null unless a
        // window of the application is active.
        QVERIFY(showActive(w));
        auto* size = child<QLineEdit>(w, u"TxtNum馬"_s);
        auto* amount = child<QLineEdit>(w, u"Txt金額"_s);
        auto* calc = child<QPushButton>(w, u"CmdCalc"_s);
        auto* ans = child<QLabel>(w, u"LblAns"_s);
        auto* total = child<QLabel>(w, u"Txt総額"_s);
        auto* third = child<QGroupBox>(w, u"Fra馬(2)"_s);
        auto* copyPaste = child<QAction>(w, u"MnuCopyPaste"_s);
        std::array<QRadioButton*, 5> opts{};
        for (int i = 0; i < 5; ++i)
            opts[i] = child<QRadioButton>(w, u"Opt式別(%1)"_s.arg(i));
        // Indexed by column from 0 and by number from 1, as in the object names after their column
        // is shifted by one. Entry 0 of each column stays null and must not be used.
        std::array<std::array<QCheckBox*, 19>, 3> boxes{};
        std::array<QCheckBox*, 3> alls{};
        for (int c = 0; c < 3; ++c) {
            alls[c] = child<QCheckBox>(w, u"Chk全選択%1"_s.arg(c + 1));
            for (int k = 1; k <= 18; ++k)
                boxes[c][k] = child<QCheckBox>(w, u"Chk馬%1(%2)"_s.arg(c + 1).arg(k));
        }

        Model model;
        // Types text over the whole of the focused field, key by key; the
        // model runs the field-size handling on every text on the way.
        const auto typeOver = [&](QLineEdit* field, QString& modelText, const QString& text) {
            // Selecting everything lets the first key replace the old text, so no empty text
            // occurs in between. An empty new text has no first key and needs Delete.
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            if (text.isEmpty()) {
                QTest::keyClick(field, Qt::Key_Delete);
                modelText.clear();
                if (field == size)
                    model.sizeChanged();
            }
            // For "17.5" the model goes through "1", "17", "17." and "17.5", and for the field
            // size sizeChanged() runs on all four. modelText refers to the model's own member, so
            // it must be set before that call.
            for (qsizetype i = 0; i < text.size(); ++i) {
                typeText(field, text.mid(i, 1));
                modelText = text.left(i + 1);
                if (field == size)
                    model.sizeChanged();
            }
        };

        // Ticks most often: each accepted field size and bet type clears them.
        std::discrete_distribution<int> actions({2, 2, 1, 8, 1, 2, 2, 2, 1, 1});
        // Totals over the whole walk, tested at the end so that a walk which hardly calculates
        // cannot pass unnoticed.
        int calculations = 0;
        int countedTickets = 0;
        // What a step's action leaves for its check.
        std::optional<QString> message;
        QWidget* expectedFocus = nullptr; // null: not checked this step
        bool calculated = false;
        QString action;
        const auto act = [&](const RandomUse::Step& step) {
            QWidget* focus = step.focusBefore;
            // A move of the focus away from a field with a text its check
            // refuses gives one message; the field size takes the focus back.
            message.reset();
            bool focusBack = false;
            // Only predicts; the click follows in the caller. It must run before the model
            // changes, because it judges the text as it stands when the focus leaves. A click on
            // the widget that already has the focus moves nothing and gives no message.
            const auto leavingFor = [&](QWidget* target) {
                if (target == focus)
                    return;
                if (focus == size && model.sizeBad()) {
                    message = kSizeMessage;
                    focusBack = true;
                } else if (focus == amount && model.amountBad()) {
                    message = kAmountMessage;
                }
            };
            expectedFocus = nullptr;
            calculated = false;
            action.clear();

            // The weights add up to 22, so a tick (kind 3) comes up 8 times in 22 and a click on
            // 計算！ (kind 7) 2 times in 22.
            const int kind = actions(r.rng());
            switch (kind) {
            case 0: {
                const int i = r.pick(5);
                action = u"click Opt式別(%1)"_s.arg(i);
                leavingFor(opts[i]);
                QTest::mouseClick(opts[i], Qt::LeftButton);
                // The bet type changes even when the field size takes the focus back: the click
                // still counts.
                model.switchTo(i);
                expectedFocus = focusBack ? static_cast<QWidget*>(size) : opts[i];
                break;
            }
            case 1:
            case 2: {
                const bool isSize = kind == 1;
                QLineEdit* field = isSize ? size : amount;
                const QString text = isSize ? kFieldSizes[r.pick(int(kFieldSizes.size()))]
                                            : kAmounts[r.pick(int(kAmounts.size()))];
                action = u"type \"%1\" into %2"_s.arg(text, field->objectName());
                if (focus != field) {
                    leavingFor(field);
                    QTest::mouseClick(field, Qt::LeftButton);
                }
                expectedFocus = focusBack ? static_cast<QWidget*>(size) : field;
                // Sent back to the field size, the user types nothing.
                if (!focusBack)
                    typeOver(field, isSize ? model.size : model.amount, text);
                break;
            }
            case 3: {
                const int c = r.pick(model.columns());
                // Gives 1 to model.shown, so with 8 boxes shown only 1 to 8 are clicked and a
                // hidden box is never chosen.
                const int k = 1 + r.pick(model.shown);
                action = u"click Chk馬%1(%2)"_s.arg(c + 1).arg(k);
                leavingFor(boxes[c][k]);
                clickCheck(boxes[c][k]);
                model.ticks[c][k] = !model.ticks[c][k];
                expectedFocus = focusBack ? static_cast<QWidget*>(size) : boxes[c][k];
                break;
            }
            case 4: {
                const int c = r.pick(model.columns());
                action = u"click Chk全選択%1"_s.arg(c + 1);
                leavingFor(alls[c]);
                clickCheck(alls[c]);
                model.selectAll(c);
                expectedFocus = focusBack ? static_cast<QWidget*>(size) : alls[c];
                break;
            }
            // The pair holds the column and the number, with 0 standing for the select-all box and
            // column -1 for a focus on none of them. In that last case nothing is done and false
            // is returned.
            case 5: {
                // Space on a focused box, as a click.
                const auto at = [&]() -> std::pair<int, int> {
                    for (int c = 0; c < 3; ++c) {
                        if (focus == alls[c])
                            return {c, 0};
                        for (int k = 1; k <= 18; ++k)
                            if (focus == boxes[c][k])
                                return {c, k};
                    }
                    return {-1, 0};
                }();
                if (at.first < 0)
                    return false;
                action = u"Space on %1"_s.arg(focus->objectName());
                QTest::keyClick(focus, Qt::Key_Space);
                if (at.second == 0)
                    model.selectAll(at.first);
                else
                    model.ticks[at.first][at.second] = !model.ticks[at.first][at.second];
                expectedFocus = focus;
                break;
            }
            case 6: {
                auto* field = qobject_cast<QLineEdit*>(focus);
                if (!field)
                    return false;
                const int key = r.pick(2) ? Qt::Key_Return : Qt::Key_Enter;
                action = u"Enter in %1"_s.arg(field->objectName());
                QTest::keyClick(field, Qt::Key(key), r.pick(2) ? Qt::ShiftModifier : Qt::NoModifier);
                // Enter keeps the focus in the field, so leavingFor is not called and no message
                // is expected, even with a text the field's check would refuse on leaving.
                calculated = true;
                expectedFocus = field;
                break;
            }
            case 7:
                action = u"click 計算！"_s;
                leavingFor(calc);
                QTest::mouseClick(calc, Qt::LeftButton);
                // The calculation is expected even when leaving the field gave a message and the
                // focus went back.
                calculated = true;
                expectedFocus = focusBack ? static_cast<QWidget*>(size) : calc;
                break;
            case 8:
                action = u"bet text switch"_s;
                // trigger() works without the mouse, so the focus stays where it was.
                copyPaste->trigger();
                model.clipOn = !model.clipOn;
                expectedFocus = focus;
                break;
            // Closing the window leaves expectedFocus null, since the focus may move then. When
            // there is nothing to close or to delete, the action stays empty and the model is
            // untouched.
            case 9:
                if (r.pick(2)) {
                    if (RandomUse::closeBetTextWindow()) {
                        action = u"close the bet text window"_s;
                        model.clipWindow.reset();
                    }
                } else if (auto* field = qobject_cast<QLineEdit*>(focus); field && !field->text().isEmpty()) {
                    action = u"Backspace in %1"_s.arg(field->objectName());
                    // End puts the cursor last, so Backspace removes what chop(1) removes: "17.5"
                    // becomes "17.", which the model handles as a new field size.
                    QTest::keyClick(field, Qt::Key_End);
                    QTest::keyClick(field, Qt::Key_Backspace);
                    QString& text = field == size ? model.size : model.amount;
                    text.chop(1);
                    if (field == size)
                        model.sizeChanged();
                    expectedFocus = field;
                }
                break;
            }
            return true;
        };
        // Stops at the first difference, so one step reports one failure and later checks can rely
        // on earlier ones.
        const auto checkStep = [&](const RandomUse::Step& step) {
            if (calculated) {
                // Runs only now, when act has brought texts, ticks and bet type up to date.
                model.calculate();
                ++calculations;
                // "12点" counts as a calculation with tickets; "0点" and a text without 点 at its end
                // do not.
                if (model.count.endsWith(u'点') && model.count != u"0点"_s)
                    ++countedTickets;
            }

            const QString at = u"seed %1 step %2, %3: "_s.arg(seed).arg(step.number).arg(action);
            // qFail records the failure but does not leave the function, so the result is handed
            // back and each caller returns by itself.
            const auto check = [&](bool ok, const QString& what) {
                if (!ok)
                    QTest::qFail(qPrintable(at + what), __FILE__, __LINE__);
                return ok;
            };
            const qsizetype newMessages = r.newMessages(step);
            if (!check(newMessages == (message ? 1 : 0), u"%1 messages"_s.arg(newMessages)))
                return;
            // The log is read only when a message was expected, and the check above has then
            // proved that one arrived.
            if (message && !check(r.log.messages.last().title == u"エラー"_s && r.log.messages.last().text == *message,
                                  u"message "_s + r.log.messages.last().text))
                return;
            if (expectedFocus && !check(QApplication::focusWidget() == expectedFocus, u"focus"_s))
                return;
            if (!check(size->text() == model.size && amount->text() == model.amount,
                       u"texts \"%1\", \"%2\""_s.arg(size->text(), amount->text())))
                return;
            if (!check(opts[model.betType]->isChecked() && third->isVisible() == model.third() &&
                           alls[2]->isVisible() == model.third(),
                       u"bet type"_s))
                return;
            if (!check(w->num馬() == model.num馬, u"Num馬 %1, model %2"_s.arg(w->num馬()).arg(model.num馬)))
                return;
            for (int c = 0; c < 3; ++c) {
                if (!check(alls[c]->isChecked() == model.all[c], u"Chk全選択%1"_s.arg(c + 1)))
                    return;
                // All three columns are compared, also one the bet type does not use. isHidden()
                // tells the box's own state, whereas isVisible() would also be false under a
                // hidden parent. With 8 shown, 9 to 18 must be hidden.
                for (int k = 1; k <= 18; ++k) {
                    const QString name = boxes[c][k]->objectName();
                    if (!check(boxes[c][k]->isChecked() == model.ticks[c][k], name + u" tick"_s) ||
                        !check(boxes[c][k]->isHidden() == (k > model.shown), name + u" shown"_s))
                        return;
                }
            }
            // Compared after every step, not just after calculations, so a result that should have
            // been cleared or kept shows up too.
            if (!check(ans->text() == model.count && total->text() == model.total,
                       u"\"%1\" \"%2\", model \"%3\" \"%4\" (bet type %5, size \"%6\")"_s.arg(
                           ans->text(), total->text(), model.count, model.total)
                           .arg(model.betType)
                           .arg(model.size)))
                return;
            if (!check(copyPaste->isChecked() == model.clipOn && Module1::ClipEnabled() == model.clipOn,
                       u"switch"_s))
                return;
            if (!check(Module1::ClipText() == model.clipText, u"ClipText "_s + Module1::ClipText()))
                return;
            mamekazoe::FrmClipBoard* clip = openFrmClipBoard();
            if (!check(bool(clip) == model.clipWindow.has_value(), u"bet text window open"_s))
                return;
            // The check above ties the two together: when clip is not null, clipWindow has a value
            // to read.
            if (clip && !check(clip->isVisible() && clip->text() == *model.clipWindow, u"window "_s + clip->text()))
                return;
        };
        if (!r.walk(w, 500, act, checkStep))
            return;
        // The walk must reach calculations that count something.
        QVERIFY2(calculations > 20, qPrintable(QString::number(calculations)));
        // Guards against a walk whose calculations all end in refusals or zero tickets, which
        // would compare little of the counting.
        QVERIFY2(countedTickets > 5, qPrintable(QString::number(countedTickets)));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(TstFrmFormationRandom)
#include "tst_frmformation_random.moc"
