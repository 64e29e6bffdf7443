#pragma once
// What the three calculators share: a fixed size made of the design's
// client area and a menu bar, the same menus (tools menu with two
// switch items, the bet text switch, the version item on the bar), and the
// way a calculation's results are put on show.
#include <QString>

#include <cstdint>
#include <optional>
#include <span>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QMainWindow;
class QRect;
class QWidget;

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

struct CalculatorMenus {
    QAction* switchItems[2];
    QAction* MnuCopyPaste;
    QAction* version;
};

// objectName, title and font of a calculator, and its client area (twips:
// only the size is read) as the central widget.
QWidget* setUpCalculator(QMainWindow* window, const QString& name, const QString& title, const QRect& client);

struct NamedField {
    QLineEdit* field;
    const char16_t* accessibleName;
};

// What every calculator's controls share: screen readers name the fields
// after the labels beside them, and read the result labels by their text,
// described by what they hold; Enter on the focused 計算！ clicks it.
void setUpCalculatorControls(NamedField horses, QLineEdit* amount, QPushButton* calc, QLabel* countLabel,
                             QLabel* totalLabel);

// Builds the menus and connects them: the switch items to the switch between
// calculators, the bet text switch to ClipEnabled, the version item to the
// About window.
CalculatorMenus createCalculatorMenus(QMainWindow* window, const CalculatorMenuDesign& design);

// Fixes the calculator at its client area plus the menu bar. Call after the
// menus exist.
void fixCalculatorSize(QMainWindow* window);
// The same, and the design position (twips) of the client's top-left corner,
// which the calculator window takes when this calculator is its first.
void placeCalculator(QMainWindow* window, const QRect& client);

// Shows a calculation's count and total. Without a count the labels say to
// check the horse count; without an amount that reads as a whole number, or
// with a total beyond 32 bits, the total says to check the amount. Returns
// whether a total is on show, the one case where a bet text is worth copying.
bool showResults(QLabel* countLabel, QLabel* totalLabel, std::optional<std::int32_t> count, const QString& amountText);

} // namespace mamekazoe
