#pragma once
// The program's one message loop, and the form runtime's "process pending messages" step.

#include <windows.h>

namespace tvx {

// Runs until WM_QUIT; returns its exit code. Messages for registered modeless dialogs go through
// IsDialogMessage first, so Tab and the arrow keys move between their controls.
int RunMessageLoop();

// Ends RunMessageLoop with exit code `code`, also when this is called inside a nested loop (a
// menu's, a box's, a dialog's): such a loop can use up the WM_QUIT (TrackPopupMenu's does), and the
// program's own loop would then wait for messages that never come. So it also sets a flag that
// RunMessageLoop reads at every message, and starts a thread timer whose ticks wake the loop.
void QuitMessageLoop(int code);
// Whether QuitMessageLoop was called: code that resumes after a nested loop checks this.
bool QuitRequested();

// A modeless dialog's own keys (its pages' Ctrl+Tab, say), offered a message for the dialog or one
// of its controls before IsDialogMessage sees it: true when the filter handled it.
using DialogKeyFilter = bool (*)(HWND dialog, const MSG& msg);

void AddModelessDialog(HWND dialog, DialogKeyFilter filter = nullptr);
void RemoveModelessDialog(HWND dialog);

// Handles every message already waiting for this thread and returns. A WM_QUIT found on the
// way is posted again, so the main loop still sees it.
void DoEvents();

}  // namespace tvx
