#pragma once
// Qt loads font engines, glyphs and style pixmaps the first time a window
// needs them, which the user would wait for at the first switch or the first
// About window.
namespace mamekazoe {

// Builds each window kind once while the program is idle, paints it off
// screen and deletes it: nothing of them is kept, shown or reused, and
// every window the user opens is still created fresh. Returns at once; each
// kind waits for an idle moment of its own, so a key in between is not held
// up for all of them.
void warmUpCaches();

} // namespace mamekazoe
