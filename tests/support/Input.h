#pragma once
// Keys through the system's input queue, and a window brought to the front, for tests that play the
// user in process.

#include <windows.h>

namespace tvx::test {

// One key going down or up as SendInput takes it: its scan code, and the extended-key flag for the
// keys of the separate block (the arrows, Delete), which a real keyboard sends with it.
INPUT KeyInput(WORD vk, bool up);
// That key through the system queue.
void SendKey(WORD vk, bool up);
// Down and up.
void TapKey(WORD vk);

// Brings the window to the front and waits (pumping) until it is the foreground window and has the
// focus; false when it did not within two seconds.
bool Activate(HWND hwnd);

}  // namespace tvx::test
