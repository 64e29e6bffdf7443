// Seeded random use of the box window: keys, texts and clicks in any order.
// After every calculation the results must match an independent count of
// the texts on show, and at no point may a message repeat without the user
// having moved the focus.
#include "models.h"
#include "randomuse.h"

#include "core/numbers.h"
#include "ui/frmmain.h"
#include "ui/windows.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

using namespace Qt::Literals::StringLiterals;
namespace Windows = mamekazoe::Windows;

namespace {
// Several entries sit on either side of the signed 16-bit maximum of 32,767: 33 × 32 × 31 = 32,736
// but 34 × 33 × 32 = 35,904, and 181 × 180 = 32,580 but 182 × 181 = 32,942. The others vary the
// notation: full-width digits, exponents, signs, blanks, a lone point and no text.
const QStringList kTexts = {u""_s,     u"0"_s,    u"1"_s,     u"2"_s,      u"6"_s,    u"18"_s,   u"19"_s,
                            u"2.5"_s,  u"-3"_s,   u"abc"_s,   u"1e3"_s,    u"１８"_s, u"100"_s,  u"99000"_s,
                            u"0100"_s, u"50"_s,   u"99999"_s, u"1e9"_s,    u" 7 "_s,  u"181"_s,  u"182"_s,
                            u"33"_s,   u"34"_s,   u"32768"_s, u"-32769"_s, u"."_s,    u"+5"_s,   u"5e-1"_s};
} // namespace

// Each data row is one walk from a new window. The act lambda does a random step and the checkStep
// lambda judges the state it left.
class TstFrmMainRandom : public QObject {
    Q_OBJECT

private slots:
    void init() { beginUiTest(); }
    void cleanup() { endUiTest(); }

    // The seeds are fixed, so a failing row names the walk to run again.
    void randomUse_data() { RandomUse::seedRows({1, 2, 3, 4, 5, 6, 7, 8}); }
    void randomUse()
    {
        QFETCH(unsigned, seed);
        RandomUse r(seed);
        mamekazoe::FrmMain* w = Windows::frmMain();
        QVERIFY(showActive(w));
        auto* left = child<QLineEdit>(w, u"TxtLeft"_s);
        auto* amount = child<QLineEdit>(w, u"Txt金額"_s);
        auto* calc = child<QPushButton>(w, u"CmdCalc"_s);
        auto* ans = child<QLabel>(w, u"LblAns"_s);
        auto* total = child<QLabel>(w, u"Lbl総額"_s);
        auto* copyPaste = child<QAction>(w, u"MnuCopyPaste"_s);
        std::array<QRadioButton*, 4> opts{};
        for (int i = 0; i < 4; ++i)
            opts[i] = child<QRadioButton>(w, u"Opt式別(%1)"_s.arg(i));

        int calculations = 0;
        // Set by act and read by checkStep: whether the step just done ran a calculation whose
        // results can be judged.
        bool calculated = false;
        const auto act = [&](const RandomUse::Step& step) {
            // Cleared first, so a step that only clicks or types is not judged by the results of
            // an earlier one.
            calculated = false;
            switch (r.pick(9)) {
            case 0:
                QTest::mouseClick(opts[r.pick(4)], Qt::LeftButton);
                break;
            case 1:
                QTest::mouseClick(r.pick(2) ? left : amount, Qt::LeftButton);
                break;
            case 2:
                // Typing needs a focused text field; with the focus on a button the step does
                // nothing.
                if (auto* f = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
                    f->selectAll();
                    typeText(f, kTexts[r.pick(int(kTexts.size()))]);
                }
                break;
            case 3:
                QTest::keyClick(QApplication::focusWidget(), r.pick(2) ? Qt::Key_Tab : Qt::Key_Backtab,
                                r.pick(2) ? Qt::NoModifier : Qt::ShiftModifier);
                break;
            case 4:
                if (auto* f = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
                    QTest::keyClick(f, r.pick(2) ? Qt::Key_Return : Qt::Key_Enter,
                                    Qt::KeyboardModifiers(r.pick(2) ? Qt::ShiftModifier : Qt::NoModifier));
                    calculated = true;
                }
                break;
            case 5:
                QTest::mouseClick(calc, Qt::LeftButton);
                // A click that brought up a message is not counted as a calculation, so its labels
                // are not compared.
                calculated = r.newMessages(step) == 0;
                break;
            case 6:
                copyPaste->trigger();
                break;
            case 7:
                // The die is rolled only if the window is open, and then closes it one time in
                // three.
                if (openFrmClipBoard() && r.pick(3) == 0)
                    RandomUse::closeBetTextWindow();
                break;
            case 8:
                if (auto* f = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                    QTest::keyClick(f, Qt::Key_Backspace);
                break;
            }
            return true;
        };
        // A failed check leaves only this lambda, so the result of walk decides below whether the
        // test goes on.
        const auto checkStep = [&](const RandomUse::Step& step) {
            // A message comes only with a focus move, and one at most.
            const qsizetype newMessages = r.newMessages(step);
            QVERIFY2(newMessages <= 1, qPrintable(u"step %1: %2 messages"_s.arg(step.number).arg(newMessages)));
            if (newMessages == 1)
                QVERIFY(step.focusBefore == left || step.focusBefore == amount);

            if (!calculated)
                return;
            ++calculations;
            // No value means that the horse count cannot be calculated for the selected family.
            const std::optional<long long> count = models::boxCount(w->selType(), left->text());
            const std::optional<std::int32_t> price = mamekazoe::ToInt32(amount->text().toStdString());
            const QString context = u"step %1: family %2, \"%3\", \"%4\""_s.arg(step.number).arg(w->selType()).arg(
                left->text(), amount->text());
            // The horse count is judged first, so a bad amount beside it changes nothing in the
            // expected labels.
            if (!count) {
                QVERIFY2(ans->text() == u"エラー"_s && total->text() == u"頭数を確認"_s, qPrintable(context));
                return;
            }
            QVERIFY2(ans->text() == QString::number(*count) + u"点"_s, qPrintable(context));
            // The product is taken in 64 bits, so that one too large for the label, such as 4896 ×
            // 1,000,000,000, is seen as such and does not wrap.
            const std::optional<long long> product =
                price ? std::optional<long long>(*count * *price) : std::nullopt;
            if (product && *product >= INT32_MIN && *product <= INT32_MAX)
                QVERIFY2(total->text() == models::grouped(*product) + u"円"_s, qPrintable(context));
            else
                QVERIFY2(total->text() == u"金額を確認"_s, qPrintable(context));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(left));
        };
        if (!r.walk(w, 400, act, checkStep))
            return;
        // Guards against a walk that passes because it hardly calculated. Two of the nine actions
        // can calculate, roughly 89 of 400 steps before those without effect are taken off.
        QVERIFY(calculations > 20);
    }
};

QTEST_MAIN(TstFrmMainRandom)
#include "tst_frmmain_random.moc"
