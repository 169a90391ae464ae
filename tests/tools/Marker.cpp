// Appends to "<own path>.log" the line "started show=<show code> cwd=<working directory>", the
// line "args=<its command line after its own name, exactly>" and the line "echo=<the value of its
// variable TVX_MARKER_ECHO>" ("(unset)" without one), then ends. With the first argument
// "--window" it shows a window of class "TvxMarkerWindow" instead and runs until that is closed.
// With "--fullscreen" the window (class "TvxMarkerFullScreen") is a popup that covers the primary
// monitor, as a game or a presentation in full screen, and every key pressed in it adds the line
// "key=<virtual key> ctrl=<0|1> alt=<0|1> shift=<0|1>" to the log; "--fullscreen-later" shows
// the same window first small and makes it cover the monitor a second later, while it is in front.
#include <windows.h>

#include <cstdio>

namespace {

const wchar_t* ArgumentsOf(const wchar_t* commandLine) {
    const wchar_t* p = commandLine;
    if (*p == L'"') {
        for (++p; *p && *p != L'"'; ++p) {}
        if (*p) ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    return p;
}

wchar_t g_log[MAX_PATH + 8];

bool Down(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

RECT PrimaryMonitor() {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcMonitor;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) ::PostQuitMessage(0);
    if (msg == WM_TIMER) {
        ::KillTimer(hwnd, wParam);
        const RECT m = PrimaryMonitor();
        ::SetWindowPos(hwnd, nullptr, m.left, m.top, m.right - m.left, m.bottom - m.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    if ((msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) && ::GetPropW(hwnd, L"TvxRecordKeys")) {
        if (FILE* f = _wfopen(g_log, L"a")) {
            fwprintf(f, L"key=%u ctrl=%d alt=%d shift=%d\n", static_cast<unsigned>(wParam), Down(VK_CONTROL),
                     Down(VK_MENU), Down(VK_SHIFT));
            fclose(f);
        }
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

int RunFullScreen(HINSTANCE instance, bool later) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"TvxMarkerFullScreen";
    if (!::RegisterClassW(&wc)) return 3;
    const RECT m = later ? RECT{200, 150, 520, 350} : PrimaryMonitor();
    HWND hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"Marker full screen", WS_POPUP,
                                  m.left, m.top, m.right - m.left, m.bottom - m.top, nullptr, nullptr, instance, nullptr);
    if (!hwnd) return 4;
    if (later) ::SetTimer(hwnd, 1, 1000, nullptr);
    ::SetPropW(hwnd, L"TvxRecordKeys", reinterpret_cast<HANDLE>(1));
    ::ShowWindow(hwnd, SW_SHOW);
    ::SetForegroundWindow(hwnd);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}

int RunWindow(HINSTANCE instance, int show) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"TvxMarkerWindow";
    if (!::RegisterClassW(&wc)) return 3;
    HWND hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"Marker", WS_OVERLAPPEDWINDOW, 200, 150, 320, 200, nullptr,
                                  nullptr, instance, nullptr);
    if (!hwnd) return 4;
    ::ShowWindow(hwnd, show);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}

}  // namespace

extern "C" int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    wchar_t path[MAX_PATH + 8];
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return 1;
    lstrcatW(path, L".log");
    lstrcpyW(g_log, path);
    FILE* f = _wfopen(path, L"a");
    if (!f) return 2;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    ::GetStartupInfoW(&si);
    if (si.dwFlags & STARTF_USESHOWWINDOW) show = si.wShowWindow;
    wchar_t cwd[MAX_PATH] = L"";
    ::GetCurrentDirectoryW(MAX_PATH, cwd);
    const wchar_t* args = ArgumentsOf(::GetCommandLineW());
    wchar_t echo[256] = L"(unset)";
    const DWORD echoLength = ::GetEnvironmentVariableW(L"TVX_MARKER_ECHO", echo, 256);
    if (echoLength == 0 || echoLength >= 256) lstrcpyW(echo, L"(unset)");
    fwprintf(f, L"started show=%d cwd=%ls\nargs=%ls\necho=%ls\n", show, cwd, args, echo);
    fclose(f);
    if (wcsncmp(args, L"--window", 8) == 0) return RunWindow(instance, show);
    if (wcsncmp(args, L"--fullscreen-later", 18) == 0) return RunFullScreen(instance, true);
    if (wcsncmp(args, L"--fullscreen", 12) == 0) return RunFullScreen(instance, false);
    return 0;
}
