// The yardstick of the launch benchmark (scripts/bench-launch.sh): the least a hotkey launcher does.
// A hidden window registers one hotkey, Ctrl+Alt+F8, and at every WM_HOTKEY starts the program
// named on its command line with CreateProcessW. It runs until its window is closed.
#include <windows.h>

#include <string>

namespace {

std::wstring g_program;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_HOTKEY) {
        std::wstring commandLine = L"\"" + g_program + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        if (::CreateProcessW(g_program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                             &pi)) {
            ::CloseHandle(pi.hThread);
            ::CloseHandle(pi.hProcess);
        }
        return 0;
    }
    if (msg == WM_DESTROY) {
        ::UnregisterHotKey(hwnd, 1);
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

extern "C" int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    g_program = commandLine;
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = instance;
    wc.lpszClassName = L"TvxBenchLaunchYardstick";
    ::RegisterClassW(&wc);
    HWND hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"yardstick", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                  nullptr, instance, nullptr);
    if (!hwnd || !::RegisterHotKey(hwnd, 1, MOD_CONTROL | MOD_ALT, VK_F8)) return 1;
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
