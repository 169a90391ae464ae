#pragma once
// The program's one message loop, and the form runtime's "process pending messages" step.

#include <windows.h>

namespace tvx {

// Runs until WM_QUIT; returns its exit code. Messages for registered modeless dialogs go through
// IsDialogMessage first, so Tab and the arrow keys move between their controls.
int RunMessageLoop();

void AddModelessDialog(HWND dialog);
void RemoveModelessDialog(HWND dialog);

// Handles every message already waiting for this thread and returns. A WM_QUIT found on the
// way is posted again, so the main loop still sees it.
void DoEvents();

}  // namespace tvx
