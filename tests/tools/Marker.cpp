// Appends "started" and its show code to "<own path>.log", then ends.
#include <windows.h>

#include <cstdio>

extern "C" int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    wchar_t path[MAX_PATH + 8];
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return 1;
    lstrcatW(path, L".log");
    FILE* f = _wfopen(path, L"a");
    if (!f) return 2;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    ::GetStartupInfoW(&si);
    fwprintf(f, L"started show=%d\n", (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : show);
    fclose(f);
    return 0;
}
