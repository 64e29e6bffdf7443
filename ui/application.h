#pragma once
// What the program sets on the application before its first window.

namespace mamekazoe {

// The program takes no command line: Qt is handed the program's name alone,
// so none of Qt's own options (-reverse, -style, -platform, -qwindowtitle...)
// apply, while its environment variables still do. Give the result to
// QApplication as its argc, which must outlive the application.
int qtArgumentCount(int argc);

// The design fonts' substitutions, and the window font as the application
// font: controls without a font of their own (a line edit's first layout,
// menus, message boxes) would otherwise load the desktop's Latin font just
// for that, and menus and message boxes show Japanese in the Japanese font.
// Menus stay in the window, with no desktop-wide menu bar looked for, and
// the style in use reads no image file for the menu bar's overflow button.
// The application's name is fixed, so the windows' X11 class matches the
// desktop entry whatever the program file is called. Under a locale whose
// character set is not UTF-8 (the POSIX locale of a minimal system) the
// character type becomes UTF-8, or the windows' legacy X11 titles would
// come out garbled.
// Qt's own texts are Japanese whatever the locale. Without a Japanese font
// the user is told, in ASCII, what to install; the run goes on.
// Call once, after the QApplication exists and before any window.
void setUpApplication();

} // namespace mamekazoe
