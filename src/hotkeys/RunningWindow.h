#pragma once
// "Switch to it": finding the window of a program that already runs, by the full path of the
// executable its process runs, and bringing that window to the front.

#include <windows.h>

#include <string>

namespace tvx {

// The full path of the executable a slot's path starts: found as the system finds a program
// (SearchPathW, ".exe" added when the name has no extension), a shortcut followed to its target,
// in its long form. Empty when no such file is found or the shortcut names no file.
std::wstring ProgramImagePath(const std::wstring& path);

// Whether two full paths name the same file as the file system compares names (ignoring case).
// Two empty paths name none.
bool SameProgramPath(const std::wstring& a, const std::wstring& b);

// The full path of the executable process pid runs; empty when it cannot be read (a process
// running as administrator seen from a standard one, for one).
std::wstring ProcessImagePath(DWORD pid);

// The front-most visible top-level window, owned by no other window and not a tool window, of a
// process that runs the program of path (ProgramImagePath); null when there is none.
HWND FindProgramWindow(const std::wstring& path);

// Restores window when it is minimised and makes it the foreground window. The caller must be
// allowed to set the foreground window: a hotkey press gives that right to the program it is for.
void BringProgramWindowToFront(HWND window);

// Whether window, found by FindProgramWindow, is what the user works in now: the foreground window,
// or the window that owns it (a box or dialog of the program), and not minimised.
bool ProgramWindowInFront(HWND window);

// Minimises window; the system then activates the window below it.
void MinimizeProgramWindow(HWND window);

}  // namespace tvx
