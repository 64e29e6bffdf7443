#pragma once
// What the program sets on the application before its first window.

namespace mamekazoe {

// The design fonts' substitutions, and the window font as the application
// font: controls without a font of their own (a line edit's first layout,
// menus, message boxes) would otherwise load the desktop's Latin font just
// for that, and menus and message boxes show Japanese in the Japanese font.
// Menus stay in the window, with no desktop-wide menu bar looked for, and
// the style in use reads no image file for the menu bar's overflow button.
// Qt's own texts are Japanese whatever the locale. Without a Japanese font
// the user is told, in ASCII, what to install; the run goes on.
// Call once, after the QApplication exists and before any window.
void setUpApplication();

} // namespace mamekazoe
