// The yardstick of the start-up benchmark: the least a themed tray hotkey program does. It carries
// the program's common-controls 6 manifest (bench/MinimalWindow.rc), creates one window with one
// push button, adds a tray icon, registers one hotkey (Ctrl+Alt+F9), shows the window and runs its
// message loop until the window is closed.
#include <windows.h>
#include <shellapi.h>

namespace {

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) {
        NOTIFYICONDATAW data{};
        data.cbSize = sizeof(data);
        data.hWnd = hwnd;
        data.uID = 1;
        ::Shell_NotifyIconW(NIM_DELETE, &data);
        ::UnregisterHotKey(hwnd, 1);
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

extern "C" int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &Proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"TvxBenchMinimal";
    ::RegisterClassExW(&wc);
    HWND hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"minimal", WS_OVERLAPPEDWINDOW, 100, 100, 370, 273, nullptr,
                                  nullptr, instance, nullptr);
    // Under the manifest the button is common controls 6: its first use loads them.
    ::CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20, 100, 30, hwnd, nullptr,
                      instance, nullptr);
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = hwnd;
    data.uID = 1;
    data.uFlags = NIF_ICON | NIF_TIP;
    data.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    lstrcpyW(data.szTip, L"minimal");
    ::Shell_NotifyIconW(NIM_ADD, &data);
    ::RegisterHotKey(hwnd, 1, MOD_CONTROL | MOD_ALT, VK_F9);
    ::ShowWindow(hwnd, SW_SHOW);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
