/*
 * Finds the physical key of the primary button through a replaceable query, asked again at each
 * call, so a changed setting counts at once.
 */
#include "runtime/PointerButtons.h"

namespace tvx {
namespace {

int SystemSwapButton() { return ::GetSystemMetrics(SM_SWAPBUTTON); }

SwapButtonQuery g_swapButton = &SystemSwapButton;

}  // namespace

int PrimaryButtonKey() { return g_swapButton() != 0 ? VK_RBUTTON : VK_LBUTTON; }

bool PrimaryButtonHeld() { return ::GetAsyncKeyState(PrimaryButtonKey()) != 0; }

void SetSwapButtonQuery(SwapButtonQuery query) { g_swapButton = query ? query : &SystemSwapButton; }

}  // namespace tvx
