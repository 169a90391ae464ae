/*
 * Judges whether a window covers its monitor edge to edge, and replays a key combination as
 * synthetic keyboard input. The two public functions share no state and ask the system afresh on
 * each call, so an answer holds only for that moment. SendCombination builds its events with
 * KeyInput, which takes the extended flag from IsExtendedKey.
 */
#include "hotkeys/FullScreen.h"

#include <cwchar>
#include <vector>

namespace tvx {
namespace {

bool IsDesktopOrTaskbar(HWND window) {
    if (window == ::GetDesktopWindow() || window == ::GetShellWindow()) return true;
    // A failed class name lookup leaves this empty, which matches none of the names below.
    wchar_t name[64] = L"";
    ::GetClassNameW(window, name, 64);
    for (const wchar_t* shell : {L"Progman", L"WorkerW", L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd"})
        if (std::wcscmp(name, shell) == 0) return true;
    return false;
}

// Keys that the keyboard sends with the extended prefix: typed without it they would arrive as
// their twins on the numeric keypad.
bool IsExtendedKey(UINT keyCode) {
    switch (keyCode) {
        case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_DIVIDE: case VK_NUMLOCK:
        case VK_SNAPSHOT: case VK_CANCEL: case VK_LWIN: case VK_RWIN: case VK_APPS:
            return true;
        default: return false;
    }
}

INPUT KeyInput(UINT keyCode, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(keyCode);
    // Games read the scan code rather than the virtual key.
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(keyCode, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(keyCode) ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

}  // namespace

bool IsFullScreenProgram(HWND window) {
    if (!window || !::IsWindowVisible(window) || ::IsIconic(window) || IsDesktopOrTaskbar(window)) return false;
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process == ::GetCurrentProcessId()) return false;
    HMONITOR monitor = ::MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the size is filled in first.
    info.cbSize = sizeof(info);
    if (!monitor || !::GetMonitorInfoW(monitor, &info)) return false;
    // Client coordinates start at 0,0, so they are mapped to the screen before being compared with
    // the monitor.
    RECT client{};
    if (!::GetClientRect(window, &client)) return false;
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const RECT& m = info.rcMonitor;
    // Larger than the monitor also counts; on a 1920x1080 monitor at 0,0, a client area ending at
    // 1040 does not.
    return client.left <= m.left && client.top <= m.top && client.right >= m.right && client.bottom >= m.bottom;
}

bool SendCombination(UINT modifiers, UINT keyCode) {
    const struct {
        UINT flag, key;
    } kModifierKeys[] = {{MOD_CONTROL, VK_CONTROL}, {MOD_ALT, VK_MENU}, {MOD_SHIFT, VK_SHIFT}, {MOD_WIN, VK_LWIN}};
    std::vector<UINT> pressed;  // the modifiers this sends down, in order
    // A modifier the user already holds is left out, so the release below does not lift it under
    // their finger.
    for (const auto& m : kModifierKeys)
        if ((modifiers & m.flag) && !(::GetAsyncKeyState(static_cast<int>(m.key)) & 0x8000)) pressed.push_back(m.key);
    std::vector<INPUT> inputs;
    // Each added modifier goes down and up, plus two events for the key: Ctrl+Alt+F4 with Ctrl
    // held gives Alt down, F4 down, F4 up, Alt up.
    inputs.reserve(2 * pressed.size() + 2);
    for (UINT key : pressed) inputs.push_back(KeyInput(key, false));
    inputs.push_back(KeyInput(keyCode, false));
    inputs.push_back(KeyInput(keyCode, true));
    for (auto key = pressed.rbegin(); key != pressed.rend(); ++key) inputs.push_back(KeyInput(*key, true));
    // One call for the whole batch keeps other input from slipping in between its events.
    return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != 0;
}

}  // namespace tvx
