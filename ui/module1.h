#pragma once
#include <QString>

// The two values that live for the whole run, shared by every window.
struct Module1 {
    // The bet text switch: when on, each calculation fills the bet text window.
    static inline bool ClipEnabled = false;
    // The bet text that the last calculation built.
    static inline QString ClipText;
};
