#pragma once
// What the three calculators share. A calculator is a page of the one
// calculator window: its client area at a fixed size, with the menus the
// window shows above it while it is on show (the tools menu with two switch
// items and the bet text switch, the version item on the bar). The page
// holds the amount field and its check, 計算！ and the two result labels;
// each calculator adds its own controls and its own calculation. What
// crosses windows (a switch, the About window, a bet text) goes out as a
// signal.
#include "ui/numericfield.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace mamekazoe {

enum class Calculator { Box, Multi, Formation };

struct SwitchItem {
    const char16_t* name;
    const char16_t* caption;
    Calculator target;
};

struct CalculatorMenuDesign {
    const char16_t* toolCaption;   // "他のツール(&E)"
    SwitchItem items[2];           // in menu order
    const char16_t* versionName;   // MenuVersion in the box window, MnuVersion elsewhere
};

// A calculator's client area in twips, and whether its corner is where the
// calculator window's client area starts when it is the window's first.
struct CalculatorClient {
    QRect twips;
    bool placed;
};

class CalculatorPage : public QWidget {
    Q_OBJECT

public:
    // The tools menu and the version item, the page's own: the calculator
    // window shows them on its menu bar while the page is on show.
    QMenu* toolMenu() const { return m_toolMenu; }
    QAction* versionItem() const { return m_versionItem; }

    // Where the client area stands on the screen when the page opens the
    // calculator window; none for a page that takes the window's place.
    std::optional<QPoint> designPosition() const { return m_designPosition; }

signals:
    void switchRequested(Calculator target);
    void versionRequested();
    // A priced calculation's bet text while the bet text switch is on; it is
    // ClipText by now. The two results as the page shows them.
    void betTextReady(const QString& betText, const QString& countText, const QString& totalText);

protected:
    // name is the objectName, title the window's title while on show.
    CalculatorPage(const QString& name, const QString& title, CalculatorClient client,
                   const CalculatorMenuDesign& menus, QWidget* parent);

    // After the page's design table is built: the two fields become numeric
    // fields, checked as they are left (the horse count by horsesCheck, if
    // any); screen readers name them after the labels beside them and read
    // the result labels by their text, described by what they hold; Enter in
    // a field or on 計算！, and a click of 計算！, calculate.
    void setUpShared(QLineEdit* horses, const QString& horsesName, std::optional<LeaveCheck> horsesCheck,
                     QLineEdit* amount, QPushButton* calc, QLabel* countLabel, QLabel* totalLabel);

    virtual void calculate() = 0;

    // Shows a calculation's count and total. Without a count the labels say
    // to check the horse count; without an amount that reads as a whole
    // number, or with a total beyond 32 bits, the total says to check the
    // amount. A screen reader is told the two texts once. Returns whether a
    // total is on show, the one case where a bet text is worth copying.
    bool showResults(std::optional<std::int32_t> count);

    // While the bet text switch is on: the bet text becomes ClipText and goes
    // out with the results on show. With the switch off nothing changes,
    // ClipText included.
    void publishBetText(const QString& betText);

private:
    void createMenus(const CalculatorMenuDesign& design);

    QMenu* m_toolMenu = nullptr;
    QAction* m_versionItem = nullptr;
    std::optional<QPoint> m_designPosition;
    QLineEdit* m_amount = nullptr;
    QLabel* m_countLabel = nullptr;
    QLabel* m_totalLabel = nullptr;
    QWidget* m_announcer = nullptr;
};

} // namespace mamekazoe
