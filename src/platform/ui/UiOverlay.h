// Puts the interface on the game's window: Dear ImGui with the window's platform side and the
// renderer backend's drawing side, the window's mouse and touch events routed to the active
// scene's widgets, and the widgets drawn after the 3D pass. Headless runs never call it: the widgets work the same
// without it.
#pragma once

namespace kokoro::ui {
// False (with a log line) when no window is open.
bool AttachToWindow();
void DetachFromWindow();
// Builds the interface's fonts again before the next frame: a font file that was missing at
// the start (the browser's page fetches the wide one later) is taken in.
void ReloadFonts();
}  // namespace kokoro::ui
