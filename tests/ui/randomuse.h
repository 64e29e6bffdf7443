#pragma once
// The driver that the seeded random-use tests share: a generator started
// from the row's seed, a log of the messages, and a walk of steps over one
// window. Each step notes what stood before it, does one random action,
// gives the window the keyboard back when the action took it away, and then
// checks the window against the test's own model. The walk ends at the
// first failed check.
#include "uitest.h"

#include "ui/frmclipboard.h"
#include "ui/windows.h"

#include <random>

class RandomUse {
public:
    // One row per seed, named after it.
    static void seedRows(std::initializer_list<unsigned> seeds)
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : seeds)
            QTest::addRow("seed %u", seed) << seed;
    }

    explicit RandomUse(unsigned seed)
        : m_rng(seed)
    {
    }

    // 0 to n - 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    std::mt19937& rng() { return m_rng; }

    // What stood before the step under way.
    struct Step {
        int number;
        qsizetype messagesBefore;
        QWidget* focusBefore;
    };

    // The messages that the step has brought so far.
    qsizetype newMessages(const Step& step) const { return log.messages.size() - step.messagesBefore; }

    // act(step) does one action; false means it found nothing to do, and
    // the step goes unchecked. check(step) fails the test on a mismatch.
    // Returns false once a check has failed.
    template <typename Act, typename Check>
    bool walk(QWidget* window, int steps, Act act, Check check)
    {
        for (int i = 0; i < steps && !QTest::currentTestFailed(); ++i) {
            const Step step{i, log.messages.size(), QApplication::focusWidget()};
            if (!act(step))
                continue;
            // A message or the bet text window may have taken the keyboard.
            if (!window->isActiveWindow())
                window->activateWindow();
            check(step);
        }
        return !QTest::currentTestFailed();
    }

    // Closes the bet text window as its close button does; false when none
    // is open.
    static bool closeBetTextWindow()
    {
        mamekazoe::FrmClipBoard* clip = openFrmClipBoard();
        if (!clip)
            return false;
        clip->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }

    MessageLog log;

private:
    std::mt19937 m_rng;
};

// Shows the window and waits until it has the keyboard.
inline bool showActive(QWidget* window)
{
    window->show();
    return QTest::qWaitForWindowActive(window);
}
