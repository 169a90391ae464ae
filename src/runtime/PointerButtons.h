#pragma once
// The primary mouse button, as the user set it up: the logical left button, which is the physical
// right one when the buttons are swapped (Control Panel's left-handed setting). GetAsyncKeyState
// reads physical buttons, so a loop that waits for the primary button's release asks for the key
// named here.

#include <windows.h>

namespace tvx {

// VK_RBUTTON when the buttons are swapped (GetSystemMetrics(SM_SWAPBUTTON) nonzero), else VK_LBUTTON.
int PrimaryButtonKey();
// GetAsyncKeyState of PrimaryButtonKey is nonzero: the button is held now (or was pressed since
// the last ask, which the loops take as held too).
bool PrimaryButtonHeld();

// Tests: what answers in place of GetSystemMetrics(SM_SWAPBUTTON); nullptr puts the system back.
using SwapButtonQuery = int (*)();
void SetSwapButtonQuery(SwapButtonQuery query);

}  // namespace tvx
