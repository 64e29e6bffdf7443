#pragma once
// One access point per window kind: each kind exists at most once, is
// created from its design on first use and is gone once it is closed.
class QWidget;

namespace mamekazoe {

class FrmMain;
class FrmClipBoard;

namespace Windows {

// Start-up: the two shared values at their start, then the box window alone.
void startUp();

FrmMain* frmMain();           // loads the box window when none is open
FrmClipBoard* frmClipBoard(); // loads the bet text window when none is open

// The open window of the kind, or null; loads nothing.
FrmMain* openFrmMain();
FrmClipBoard* openFrmClipBoard();

// The About window, modal over owner, created afresh for each showing.
void showVersion(QWidget* owner);

} // namespace Windows
} // namespace mamekazoe
