#pragma once
// What a press of one of the program's hotkeys does. The main window hands every WM_HOTKEY here.

#include <windows.h>

#include <functional>

namespace tvx {

// A WM_HOTKEY with its parameters as the window received them. A program slot's hotkey launches the
// slot's program, a fixed hotkey runs its action (shutdown, restart, the web address), each only
// while its enable flag is set; an id of no hotkey does nothing. One press acts once: a key repeat
// of a hotkey whose key has not been seen released yet is ignored (RepeatGuard).
//
// takenElsewhere, when given, is offered every new press (after the repeat guard) with its
// modifiers (MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN) and its virtual key; when it answers true the
// press was used for something else (a key box of the settings dialog took the combination) and
// the hotkey does not act (or the press belonged to a full-screen program in front).
//
// The suspend hotkey (fixed hotkey 3) is no action of this layer: a press of it, while enabled,
// answers ToggleSuspension, and the caller does what the tray menu's toggle does.
using PressTaker = std::function<bool(UINT modifiers, UINT keyCode)>;
enum class PressFollowUp { None, ToggleSuspension };
PressFollowUp OnHotkeyPressed(WPARAM wParam, LPARAM lParam, const PressTaker& takenElsewhere = nullptr);

}  // namespace tvx
