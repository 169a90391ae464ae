#pragma once
// Message pumping with a bound, for tests that wait on windows, timers or other processes.

#include <windows.h>

#include <functional>

namespace tvx::test {

// Handles this thread's messages for about ms milliseconds.
void PumpFor(DWORD ms);
// Handles messages until done() is true or ms milliseconds have passed; returns done().
bool PumpUntil(const std::function<bool()>& done, DWORD ms);

}  // namespace tvx::test
