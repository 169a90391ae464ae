#pragma once
// ProgramState: the program-wide values that every part of the program reads, and the start-up step
// that loads the enable flags (the start-up sequence itself is entry/Startup).

#include "app/SettingsKeys.h"

#include <windows.h>

#include <array>

namespace tvx {

// In-memory enable flags: registration and dispatch decide from these, not from the store.
extern std::array<bool, kSlotCount> SlotEnabled;
extern std::array<bool, kFixedCount> FixedEnabled;
// The main window, once its load sequence has recorded it.
extern HWND MainWindowHandle;
// True while the tray menu has every hotkey suspended.
extern bool HotkeysSuspended;

// Whether the main window still exists: false once the program has begun to end (exit, the session
// ending). Code that resumes after a modal box, menu or dialog checks this before it acts.
inline bool MainWindowAlive() { return MainWindowHandle && ::IsWindow(MainWindowHandle); }

// Fills SlotEnabled and FixedEnabled from the enable values of the store (start-up does this
// before the main window loads).
void LoadEnableFlags();

}  // namespace tvx
