// Appends to "<own path>.log" the line "started show=<show code> cwd=<working directory>", the
// line "args=<its command line after its own name, exactly>" and the line "echo=<the value of its
// variable TVX_MARKER_ECHO>" ("(unset)" without one), then ends. With the first argument
// "--window" it shows a window of class "TvxMarkerWindow" instead and runs until that is closed.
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

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) ::PostQuitMessage(0);
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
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
    return 0;
}
