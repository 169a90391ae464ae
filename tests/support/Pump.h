#pragma once
// Message pumping with a bound, for tests that wait on windows, timers or other processes.

#include <windows.h>

#include <functional>

namespace tvx::test {

// Handles this thread's messages for about ms milliseconds.
void PumpFor(DWORD ms);
// Handles messages until done() is true or ms milliseconds have passed; returns done().
bool PumpUntil(const std::function<bool()>& done, DWORD ms);
// Presses a combination (PressKeys: real input) and handles messages for about 150 ms as the
// program's message loop does (DoEvents): the windows it treats as dialogs get their keys through
// IsDialogMessage.
void PressAndPump(UINT modifiers, UINT vk);

}  // namespace tvx::test
