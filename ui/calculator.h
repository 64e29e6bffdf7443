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
// described by what they hold; a notification, shown by showResults, tells
// them each calculation's results; Enter on the focused 計算！ clicks it.
void setUpCalculatorControls(NamedField horses, QLineEdit* amount, QPushButton* calc, QLabel* countLabel,
                             QLabel* totalLabel);

// Builds the menus and connects them: the switch items to the switch between
// calculators, the bet text switch and ClipEnabled to each other (the check
// mark starts from ClipEnabled and follows every change of it), the version
// item to the About window.
CalculatorMenus createCalculatorMenus(QMainWindow* window, const CalculatorMenuDesign& design);

// Fixes the calculator at its client area plus the menu bar. Call after the
// menus exist.
void fixCalculatorSize(QMainWindow* window);
// The same, and the design position (twips) of the client's top-left corner,
// which the calculator window takes when this calculator is its first.
void placeCalculator(QMainWindow* window, const QRect& client);

// Shows a calculation's count and total. Without a count the labels say to
// check the horse count; without an amount that reads as a whole number, or
// with a total beyond 32 bits, the total says to check the amount. A screen
// reader is told the two texts once. Returns whether a total is on show, the
// one case where a bet text is worth copying.
bool showResults(QLabel* countLabel, QLabel* totalLabel, std::optional<std::int32_t> count, const QString& amountText);

// Publishes a priced calculation's bet text while the bet text switch is on:
// it becomes ClipText, and the bet text window shows it with the count and
// total texts as the calculator shows them. With the switch off nothing
// changes, ClipText included.
void publishBetText(const QString& betText, const QString& countText, const QString& totalText);

} // namespace mamekazoe
