#include "support/Input.h"

#include "support/Pump.h"

namespace tvx::test {

INPUT KeyInput(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN || vk == VK_DELETE)
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return input;
}

void SendKey(WORD vk, bool up) {
    INPUT input = KeyInput(vk, up);
    ::SendInput(1, &input, sizeof(input));
}

void TapKey(WORD vk) {
    SendKey(vk, false);
    SendKey(vk, true);
}

bool Activate(HWND hwnd) {
    ::SetForegroundWindow(hwnd);
    ::SetActiveWindow(hwnd);
    ::SetFocus(hwnd);
    return PumpUntil([&] { return ::GetForegroundWindow() == hwnd && ::GetFocus() == hwnd; }, 2000);
}

}  // namespace tvx::test
