#pragma once
// subclassing: the window subclassing dispatcher. It puts one procedure in front of a window's own
// (GWLP_WNDPROC), keeps its state in window properties, and lets several clients see chosen
// messages of the window, in registration order, with the previous window procedure called before
// them, after them or not at all.

#include "winmsg/SubclassClient.h"

#include <windows.h>

namespace tvx::subclassing {

// Registers client for message of hwnd. Throws ComponentError 13081 to 13084.
void AttachMessage(ISubclassClient* client, HWND hwnd, UINT message);
// Removes that registration; an unknown one changes nothing. Never throws.
void DetachMessage(ISubclassClient* client, HWND hwnd, UINT message);
// The previous procedure of hwnd (the one found at its first attach), called with these arguments;
// meant for a client's WindowProc, and right there also while another window is dispatched inside it.
LRESULT CallOldWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The procedure installed on every subclassed window.
LRESULT CALLBACK DispatchWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// For tests and diagnostics. The message being dispatched (meaningful inside a client's OldProcFor
// or WindowProc), and the per-window state as the window's properties hold it: registrations on the
// window, clients of one message, the n-th client (1-based) and the procedure found at the first
// attach. Each reads 0 (or null) when there is none.
UINT CurrentMessage();
long RegistrationCount(HWND hwnd);
long ClientCount(HWND hwnd, UINT message);
ISubclassClient* ClientAt(HWND hwnd, UINT message, long position);
WNDPROC PreviousProc(HWND hwnd);

}  // namespace tvx::subclassing
