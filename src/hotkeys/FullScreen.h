#pragma once
// A program in full screen in front (a game, a presentation, a video): while the user chose so, the
// hotkeys step aside for it, and a press it should have had is sent on to it.

#include <windows.h>

namespace tvx {

// Whether window is a full-screen program's: visible, not minimised, its client area covering its
// whole monitor, and neither the desktop (the desktop window, the shell's window, "Progman",
// "WorkerW") nor the taskbar ("Shell_TrayWnd", "Shell_SecondaryTrayWnd") nor a window of this
// process. A maximised window keeps its caption on the monitor, so its client area does not cover it.
bool IsFullScreenProgram(HWND window);

// Types the combination (MOD_ flags, virtual key) into the window in front through SendInput: the
// modifiers that are not down already, the key, then those modifiers up again. False when the
// system took none of it.
bool SendCombination(UINT modifiers, UINT keyCode);

}  // namespace tvx
