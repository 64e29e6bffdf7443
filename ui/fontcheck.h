#pragma once
// Without any font that has Japanese glyphs every text of the program shows
// as empty boxes, and nothing in it could say why in Japanese.

class QMessageBox;

namespace mamekazoe {

bool hasJapaneseFont();

// When no Japanese font is installed: says which package to install, on
// stderr and in a message box beside the first window, both in ASCII, and
// returns the box (it closes itself and does not keep the run alive);
// returns nullptr when a Japanese font is there.
QMessageBox* warnWithoutJapaneseFont();

} // namespace mamekazoe
