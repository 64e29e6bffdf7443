#pragma once
// One access point per window kind: each kind exists at most once, is
// created from its design on first use and is gone once it is closed. The
// calculators ask for what crosses windows by signal (a switch, the About
// window, a bet text to show); the pages are connected here as they load.
#include "ui/calculatorpage.h"

class QWidget;

namespace mamekazoe {

class FrmMain;
class FrmMulti;
class FrmFormation;
class FrmClipBoard;
class CalculatorWindow;

namespace Windows {

// Start-up: the two shared values at their start, then the box calculator
// alone in the calculator window.
void startUp();

// The one top-level window the calculators are shown in, created when none
// is open. It lives until the user closes it, which ends the run unless the
// bet text window is open.
CalculatorWindow* calculatorWindow();

// Each loads its window when none is open. A calculator is loaded into the
// calculator window, in place of the one there, and shows when that window
// does (showing the calculator shows the window).
FrmMain* frmMain();
FrmMulti* frmMulti();
FrmFormation* frmFormation();
FrmClipBoard* frmClipBoard();

// From the calculator current to a fresh target in the same window, which
// keeps its place and takes the target's title, menus and size; current is
// then discarded. Nothing typed is carried over; the bet text window and
// Module1 are untouched.
void switchCalculator(QWidget* current, Calculator target);

// The About window, modal over owner, created afresh for each showing.
void showVersion(QWidget* owner);

} // namespace Windows
} // namespace mamekazoe
