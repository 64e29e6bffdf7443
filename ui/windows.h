#pragma once
// One access point per window kind: each kind exists at most once, is
// created from its design on first use and is gone once it is closed.
#include "ui/calculator.h"

class QWidget;

namespace mamekazoe {

class FrmMain;
class FrmMulti;
class FrmFormation;
class FrmClipBoard;

namespace Windows {

// Start-up: the two shared values at their start, then the box window alone.
void startUp();

// Each loads its window when none is open.
FrmMain* frmMain();
FrmMulti* frmMulti();
FrmFormation* frmFormation();
FrmClipBoard* frmClipBoard();

// The open window of the kind, or null; loads nothing.
FrmMain* openFrmMain();
FrmMulti* openFrmMulti();
FrmFormation* openFrmFormation();
FrmClipBoard* openFrmClipBoard();

// From the calculator current to a fresh target: the target's outer frame
// where current's stands, the target shown, then current closed. Nothing
// typed is carried over; the bet text window and Module1 are untouched.
void switchCalculator(QWidget* current, Calculator target);

// The About window, modal over owner, created afresh for each showing.
void showVersion(QWidget* owner);

} // namespace Windows
} // namespace mamekazoe
